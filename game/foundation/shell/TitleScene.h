#pragma once
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "ui/CanvasGroup.h"

// The first screen of every run: the opening noise, the loading label for 4 s, then the tap
// prompt; a tap, or without one the end of the sequence, goes on to the login screen.
class TitleScene : public SceneBase {
public:
    // Seconds of the sequence.
    static constexpr double kLoadingSeconds = 4.0;
    static constexpr double kPromptSeconds = 16.0;
    static constexpr double kAfterPromptSeconds = 6.0;
    static constexpr double kMusicDelaySeconds = 4.5;
    // Rise of the prompt's alpha per frame: 17 steps to full.
    static constexpr float kPromptStep = 0.06f;

    // The tap prompt's transparency.
    eng::Handle<eng::CanvasGroup> canvasGroup;
    bool canSkip = false;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
    void Initialize() override;
    void NextScene();
    // A press on the title, delivered by its tap area: once taps count, it leads on.
    void CheckSkip();

private:
    eng::Routine NowLoading();
    eng::Routine PlaySound();
    eng::Routine FadeTapText();
};

// The static that flickers over the title while the opening noise plays.
class TitleNoise : public eng::Component {
public:
    static constexpr double kSeconds = 2.0;
    void OnEnable() override;
    void Update() override;

private:
    int frames_ = 0;
};

// Replaces the title's stand-in template.
void RegisterTitleScene();
