#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "foundation/shell/SceneName.h"
#include "foundation/shell/StandbyScreen.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "render/Camera.h"
#include "ui/CanvasGroup.h"

class ConfirmModal;

// The game's shell: starts the game, owns the one live screen and replaces it behind a cover
// picture, and carries the overlays every screen shares. Lives for the whole run.
class SceneManager : public SingletonMonoBehaviour<SceneManager> {
public:
    // Seconds of cover before the old screen goes, and the cover's fall in alpha per frame.
    static constexpr double kCoverSeconds = 1.3;
    static constexpr float kFadeStep = 0.05f;
    static constexpr double kStartUpSeconds = 2.0;
    static constexpr double kNetworkCheckSeconds = 0.05;

    // The screens' templates are SceneTemplate(name) (SceneName.h), not fields of their own.
    eng::Handle<eng::Object> sceneRoot;
    eng::Handle<ConfirmModal> confirmModal;
    // The toast text widget plugs in here; until it does, a toast shows nothing.
    std::function<void(const std::string&)> popupText;
    // Runs at every accepted change, before the save: the backend layer puts its delivery
    // re-check of purchases here while a session exists.
    static inline std::function<void()> sceneChangeCheck;
    eng::Handle<eng::CanvasGroup> fadeCanvas;
    std::vector<eng::Handle<eng::Object>> fadeObject;
    eng::Handle<StandbyScreen> standbyScreen;
    eng::Handle<StandbyScreen> netWarkConnecting;
    eng::Handle<eng::Object> NowLoadingObj;
    eng::Handle<eng::Camera> MainCamera;
    SceneName currentSceneName = SceneName::NONE;
    SceneName nextSceneName = SceneName::NONE;
    eng::Handle<SceneBase> currentScene;
    bool isSceneLoading = false;

    // Where start-up goes, TITLE unless a developer starts on another screen; a positive stage
    // becomes that screen's StageDataID.
    SceneName startSceneName = SceneName::TITLE;
    int startStageID = 0;
    // A developer start on a screen that has no SceneName (the stage overview): the template
    // shown first instead of startSceneName's. The screen counts as NONE.
    std::string startTemplate;

    void Start() override;

    // Starts a change to `next` and keeps `after` for SetNextScene. Ignored while a change runs;
    // refused (logged) for a screen without a template.
    void SetScene(SceneName next, SceneName after = SceneName::NONE);
    void SetNextScene() { SetScene(nextSceneName, SceneName::NONE); }
    // A change to a screen by its template name alone (developers' screens without a SceneName).
    void SetDeveloperScene(const std::string& templateName);
    void SetstandbyScreen(bool display);
    void PopupCoroutine(const std::string& text);

    eng::Routine StartUp();

private:
    void StartChange(SceneName next, SceneName after, const std::string& templateName);
    // A change runs in stages, each a routine of the manager; between them the old screen's
    // SceneEnd and the new one's SceneStart run as routines of those screens, so they end with
    // them. A stage is started after the screen's routine it waits for, and routines resume in
    // start order, so it goes on in the very frame that routine ended.
    eng::Routine ChangeStage(eng::Routine stage);
    void NextStage(eng::Routine stage);
    eng::RoutineHandle RunOnScreen(SceneBase& screen, eng::Routine step, const std::shared_ptr<bool>& failed);
    // Cover in, the loading label, the old screen's tear-down started.
    eng::Routine CoverIn();
    // The old screen gone, a frame later the new one built.
    eng::Routine TearDown(eng::RoutineHandle end, std::shared_ptr<bool> failed);
    // The new screen created and its set-up started.
    void Build();
    // Loading label off, cover out, Initialize.
    eng::Routine Reveal(eng::RoutineHandle start, std::shared_ptr<bool> failed);
    // A change that cannot go on: the overlays go and the next change may come.
    void AbortChange();
    eng::Routine NetworkWatcher();
    void HideOverlays();

    eng::RoutineHandle networkWatcher_;
    eng::RoutineHandle change_;
    // The template the change in progress makes.
    std::string changeTemplate_;
    // The start-up's stage for its first screen (a developer start with a stage).
    int pendingStageID_ = 0;
};
