#include "home/album/AlbumScene.h"

#include "foundation/shell/SceneManager.h"

eng::Routine AlbumScene::SceneStart() {
    if (eng::Button* close = closeButton.Get())
        close->onClick.AddListener([] {
            if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::HOME, SceneName::NONE);
        });
    if (AlbumController* controller = albumController.Get()) {
        // On the screen's own object, as the screen change waits for this set-up.
        eng::RoutineHandle building = StartRoutine(controller->Initialize());
        co_await eng::WaitRoutine(building);
    }
}

eng::Routine AlbumScene::SceneEnd() { co_await eng::NextFrame(); }
