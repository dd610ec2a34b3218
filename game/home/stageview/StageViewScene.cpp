/*
 * Sends the close button to the home screen, has the scroller build its cards, then waits a frame;
 * leaving waits one frame too.
 */
#include "home/stageview/StageViewScene.h"

#include "foundation/shell/SceneManager.h"

eng::Routine StageViewScene::SceneStart() {
    if (eng::Button* b = closeButton.Get())
        b->onClick.AddListener([] {
            if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::HOME, SceneName::NONE);
        });
    if (StageViewScroller* s = viewScroller.Get()) s->CleateViewData();
    co_await eng::NextFrame();
}

eng::Routine StageViewScene::SceneEnd() { co_await eng::NextFrame(); }
