#pragma once
#include <string>

#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"

class HomeSceneUI;

// The hub: the next level and its map page, the header, the two reward boxes, the daily bonus
// and the ways to the shop, album and ranking. After a clear it first counts the clear's stars
// into the star box (every button but the debug ones waits for it), then may announce a new area
// or ask for a review.
class HomeScene : public SceneBase {
public:
    static constexpr double kStarDelay = 0.8;
    static constexpr double kStarShow = 0.5;
    static constexpr double kCountSeconds = 1.2;
    // Clears at which a new area is announced: every multiple of this.
    static constexpr int kUnlockSpan = 10;

    eng::Handle<HomeSceneUI> homeUI;
    bool isPlaying = true;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;

    // Both boxes' progress: the star box, then the left box.
    void UpdateUI();
    void UpdateLeftBox();
    void ButtonSetting();
    eng::Routine StageClearAnim();
    eng::Routine DailyBonusTimeCount();
    // The daily button's label now: "Get" while a bonus is due, else the time to the next one.
    static std::string DailyLabel();
    // The debug field's stage: n > 0 becomes the next stage (at most the last one), locally.
    void SetDebugStage(const std::string& text);
    // The star counter the home screen last showed, or -1: where the next count-up starts.
    static int LastShownStars() { return lastShownStars_; }
    static void ResetForTest() { lastShownStars_ = -1; }

private:
    // The button actions that wait for the star count.
    void Guarded(void (HomeScene::*action)());
    void OnPlay();
    void ShowUnlockPanel();
    void SetStarBox(float shown);

    static inline int lastShownStars_ = -1;
};

// Registers "HomeScene" (replacing the stand-in) and the home hub's dialogs.
void RegisterHomeScene();
