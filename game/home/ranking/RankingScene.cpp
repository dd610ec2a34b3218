/*
 * Wires the ranking screen's buttons and starts its lists. SceneStart adds the listeners, runs the
 * controller's two routines, shows the world page and then holds for kStartSeconds. A tab press
 * switches the page in the controller and the colours here, so the two calls belong together.
 */
#include "home/ranking/RankingScene.h"

#include "foundation/shell/SceneManager.h"
#include "ui/Image.h"

void RankingScene::TintButton(eng::Button* button, eng::Color color) {
    if (!button) return;
    // Only an Image on the button's own object is tinted; the label on a child keeps its colour.
    if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->color = color;
}

void RankingScene::TintTabs(bool world) {
    TintButton(worldButton.Get(), world ? kTabYellow : kTabWhite);
    TintButton(dailyButton.Get(), world ? kTabWhite : kTabYellow);
}

eng::Routine RankingScene::SceneStart() {
    // The tab listeners hold a handle, not `this`, so a press after the scene is destroyed finds
    // nothing and returns.
    eng::Handle<RankingScene> self = HandleAs<RankingScene>();
    if (eng::Button* b = homeButton.Get())
        b->onClick.AddListener([] {
            if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::HOME, SceneName::NONE);
        });
    if (eng::Button* b = worldButton.Get())
        b->onClick.AddListener([self] {
            RankingScene* s = self.Get();
            if (!s) return;
            if (RankingController* c = s->rankingController.Get()) c->ChangeTab(true);
            s->TintTabs(true);
        });
    if (eng::Button* b = dailyButton.Get())
        b->onClick.AddListener([self] {
            RankingScene* s = self.Get();
            if (!s) return;
            if (RankingController* c = s->rankingController.Get()) c->ChangeTab(false);
            s->TintTabs(false);
        });
    if (RankingController* c = rankingController.Get()) {
        StartRoutine(c->RankingProcess());
        StartRoutine(c->FetchDailyRankers());
        c->ChangeTab(true);
    }
    // Only the world button: the daily one keeps the template's colour until a tab is pressed.
    TintButton(worldButton.Get(), kTabYellow);
    co_await eng::WaitSeconds(kStartSeconds);
}

eng::Routine RankingScene::SceneEnd() { co_await eng::NextFrame(); }
