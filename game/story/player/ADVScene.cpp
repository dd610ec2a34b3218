#include "story/player/ADVScene.h"

#include <utility>

#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "story/player/AlbumSelectData.h"

eng::Routine ADVScene::SceneStart() {
    if (eng::Button* skip = skipButton.Get(); skip && !skipWired_) {
        skip->onClick.AddListener([] { GoToNextScene(); });
        skipWired_ = true;
    }
    const std::string id = ChooseStory();
    if (ADVController* player = ADVC.Get()) co_await player->LoadData(id);
}

eng::Routine ADVScene::SceneEnd() { co_await eng::NextFrame(); }

void ADVScene::Initialize() {
    SceneBase::Initialize();
    if (ADVController* player = ADVC.Get()) player->StartRoutine(player->PlayADV());
}

std::string ADVScene::ChooseStory() const {
    // Cleared whatever wins, so an old choice never takes over a later story.
    const std::string chosen = std::exchange(AlbumSelectData::nextADV, std::string());
    if (UserData::ending) {
        Loggeer::DebugLog("ending");
        return kEndingStory;
    }
    if (!chosen.empty()) return chosen;
    if (debugADV) return fileName;
    // A stage without a row has no story either.
    const StageData* row = Stage::GetData(UserData::GetNextStageID());
    return row ? row->ADVFileName : std::string();
}

void ADVScene::GoToNextScene() {
    SceneManager* manager = SceneManager::Instance();
    if (!manager) {
        Loggeer::ErrorLog("ADVScene: no scene manager; the story screen stays");
        return;
    }
    if (manager->isSceneLoading) return;
    if (manager->nextSceneName == SceneName::NONE) {
        // Started on its own (a developer start): there is no caller to go back to.
        Loggeer::DebugLog("ADVScene: no screen to go on to; going home");
        manager->SetScene(SceneName::HOME, SceneName::NONE);
        return;
    }
    manager->SetNextScene();
}
