#include "foundation/shell/SceneManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/World.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Utils.h"
#include "platform/Random.h"
#include "render/Sprite.h"

void SceneManager::Start() {
    // The fixed step already runs at Config::FRAME_RATE; there is no other rate to set.
    StartRoutine(StartUp());
}

eng::Routine SceneManager::StartUp() {
    if (SoundManager* sound = SoundManager::Instance()) co_await sound->LoadSoundFile();
    UserData::InitializeUserData();
    networkWatcher_ = StartRoutine(NetworkWatcher());
    if (eng::Object* loading = NowLoadingObj.Get()) loading->SetActive(true);
    co_await eng::WaitSeconds(kStartUpSeconds);
    pendingStageID_ = startStageID;
    if (!startTemplate.empty())
        SetDeveloperScene(startTemplate);
    else
        SetScene(startSceneName, SceneName::NONE);
}

void SceneManager::SetScene(SceneName next, SceneName after) { StartChange(next, after, SceneTemplate(next)); }

void SceneManager::SetDeveloperScene(const std::string& templateName) {
    StartChange(SceneName::NONE, SceneName::NONE, templateName);
}

void SceneManager::StartChange(SceneName next, SceneName after, const std::string& templateName) {
    if (isSceneLoading) return;
    const std::string what = next == SceneName::NONE && !templateName.empty() ? templateName : ToString(next);
    // Refused before the flag is set: a change that cannot create its screen would lock the game.
    if (templateName.empty() || !eng::Templates::Has(templateName)) {
        Loggeer::ErrorLog("SetScene: no screen template for " + what);
        return;
    }
    if (!isActiveAndEnabled()) {
        Loggeer::ErrorLog("SetScene: the scene manager is inactive, " + what + " refused");
        return;
    }
    isSceneLoading = true;
    changeTemplate_ = templateName;
    currentSceneName = next;
    nextSceneName = after;
    NextStage(CoverIn());
    if (sceneChangeCheck) sceneChangeCheck();
    // The record in memory goes into the store first, so the file holds what this change passed.
    UserData::StoreRecord();
    SaveData::Save();
}

void SceneManager::SetstandbyScreen(bool display) {
    if (StandbyScreen* standby = standbyScreen.Get()) standby->gameObject().SetActive(display);
}

void SceneManager::PopupCoroutine(const std::string& text) {
    if (popupText) popupText(text);
}

namespace {

// A screen's SceneEnd or SceneStart, run as the screen's own routine so that it ends with the
// screen. A throw ends it too: logged, and noted in `failed` for the change to stop.
eng::Routine RunScreenStep(eng::Routine step, SceneName name, std::shared_ptr<bool> failed) {
    try {
        co_await step;
    } catch (const std::exception& e) {
        Loggeer::ErrorLog(std::string("screen change to ") + ToString(name) + " failed: " + e.what());
        *failed = true;
    } catch (...) {
        Loggeer::ErrorLog(std::string("screen change to ") + ToString(name) + " failed");
        *failed = true;
    }
}

}  // namespace

eng::Routine SceneManager::ChangeStage(eng::Routine stage) {
    try {
        co_await stage;
    } catch (const std::exception& e) {
        Loggeer::ErrorLog(std::string("screen change to ") + ToString(currentSceneName) + " failed: " + e.what());
        AbortChange();
    } catch (...) {
        Loggeer::ErrorLog(std::string("screen change to ") + ToString(currentSceneName) + " failed");
        AbortChange();
    }
}

void SceneManager::NextStage(eng::Routine stage) { change_ = StartRoutine(ChangeStage(std::move(stage))); }

eng::RoutineHandle SceneManager::RunOnScreen(SceneBase& screen, eng::Routine step,
                                             const std::shared_ptr<bool>& failed) {
    return screen.StartRoutine(RunScreenStep(std::move(step), currentSceneName, failed));
}

eng::Routine SceneManager::CoverIn() {
    // Cover in: one picture, drawn at random, hides everything below.
    if (eng::CanvasGroup* fade = fadeCanvas.Get()) fade->alpha = 1;
    std::erase_if(fadeObject, [](const eng::Handle<eng::Object>& h) { return !h; });
    if (!fadeObject.empty()) {
        // A look, not a rule: the cosmetic stream, so a replay's game draws stay the same.
        eng::CosmeticRng().ShuffleByKeys(fadeObject);
        fadeObject[0]->SetActive(true);
    }
    co_await eng::WaitSeconds(kCoverSeconds);

    if (eng::Object* loading = NowLoadingObj.Get()) loading->SetActive(true);

    SceneBase* old = currentScene.Get();
    if (!old) {
        Build();
        co_return;
    }
    auto failed = std::make_shared<bool>(false);
    eng::RoutineHandle end = RunOnScreen(*old, old->SceneEnd(), failed);
    NextStage(TearDown(end, failed));
}

eng::Routine SceneManager::TearDown(eng::RoutineHandle end, std::shared_ptr<bool> failed) {
    eng::WaitRoutine ended(end);
    co_await ended;
    if (*failed) {
        AbortChange();
        co_return;
    }
    if (SceneBase* still = currentScene.Get()) world().Destroy(&still->gameObject());
    currentScene = {};
    // The old screen is gone at the end of this frame; its pictures can go after that.
    world().CallLater(0, [] { eng::ReleaseUnusedResources(); });
    co_await eng::NextFrame();
    Build();
}

void SceneManager::Build() {
    eng::Object* screen = world().Instantiate(changeTemplate_, sceneRoot.Get());
    if (!screen) {
        Loggeer::ErrorLog(std::string("screen change: the template of ") + changeTemplate_ + " made no object");
        AbortChange();
        return;
    }
    if (currentSceneName == SceneName::HOME)
        if (SoundManager* sound = SoundManager::Instance()) sound->StartBGM("bgm_01", true);

    currentScene = eng::HandleOf(screen->GetComponent<SceneBase>());
    auto failed = std::make_shared<bool>(false);
    eng::RoutineHandle start;
    if (SceneBase* scene = currentScene.Get()) {
        scene->sceneName = currentSceneName;
        if (pendingStageID_ > 0) scene->StageDataID = pendingStageID_;
        pendingStageID_ = 0;
        if (eng::Canvas* canvas = scene->MainCanvas.Get()) canvas->worldCamera = MainCamera;
        scene->SetBackGround();
        start = RunOnScreen(*scene, scene->SceneStart(), failed);
    }
    NextStage(Reveal(start, failed));
}

eng::Routine SceneManager::Reveal(eng::RoutineHandle start, std::shared_ptr<bool> failed) {
    eng::WaitRoutine started(start);
    co_await started;
    if (*failed) {
        AbortChange();
        co_return;
    }
    if (eng::Object* loading = NowLoadingObj.Get()) loading->SetActive(false);

    // Cover out: 0.05 a frame from this frame on, 20 frames from opaque to gone.
    for (;;) {
        eng::CanvasGroup* fade = fadeCanvas.Get();
        if (fade) fade->alpha -= kFadeStep;
        if (!fade || fade->alpha <= 0) {
            if (!fadeObject.empty() && fadeObject[0]) fadeObject[0]->SetActive(false);
            break;
        }
        co_await eng::NextFrame();
    }

    // A screen destroyed during its set-up is not there to initialise.
    if (SceneBase* scene = currentScene.Get()) scene->Initialize();
    isSceneLoading = false;
}

void SceneManager::AbortChange() {
    HideOverlays();
    isSceneLoading = false;
}

eng::Routine SceneManager::NetworkWatcher() {
    for (;;) {
        if (StandbyScreen* overlay = netWarkConnecting.Get())
            overlay->gameObject().SetActive(!Utils::IsNetWorkConnect());
        co_await eng::WaitSeconds(kNetworkCheckSeconds);
    }
}

void SceneManager::HideOverlays() {
    if (eng::Object* loading = NowLoadingObj.Get()) loading->SetActive(false);
    if (eng::CanvasGroup* fade = fadeCanvas.Get()) fade->alpha = 0;
    for (auto& cover : fadeObject)
        if (cover) cover->SetActive(false);
}
