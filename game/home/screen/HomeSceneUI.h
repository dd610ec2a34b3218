/*
 * Gathers handles to the home screen's widgets and dialogs, grouped by feature, so that code
 * driving the screen can reach them without searching the object tree. The template builds the
 * objects and stores their handles here, the widgets first and the dialogs after them. The grouped
 * structs pair a dialog with the button and labels that belong to the same feature.
 */
#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

// The handles below need no more than these names; code that calls into one of the classes
// includes its own header.
class DailyBonusModal;
class HomeHeader;
class HomeLevelUnlock;
class HomeMap;
class LeftRewardBoxModal;
class PuzzleStartModal;
class ReviewModal;
class RightRewardBoxModal;

// The home screen's widgets, wired by its template; no behaviour of its own.
class HomeSceneUI : public eng::Component {
public:
    // The button, field and toggle are built with the screen, while modal stays empty unless a
    // DebugModal template was registered before the screen was built.
    struct Debug {
        // The debug window, when one is built.
        eng::Handle<ModalBase> modal;
        eng::Handle<eng::Button> button;
        eng::Handle<eng::InputField> inputField;
        eng::Handle<eng::Toggle> toggle;
    };
    struct RightReward {
        eng::Handle<RightRewardBoxModal> modal;
        eng::Handle<eng::Button> button;
        eng::Handle<eng::Object> claimObj;
        eng::Handle<eng::Text> starCount;
        // Shows progress through its fillAmount, which the template starts at 0.
        eng::Handle<eng::Image> starGauge;
    };
    struct LeftReward {
        eng::Handle<LeftRewardBoxModal> modal;
        eng::Handle<eng::Button> button;
        eng::Handle<eng::Object> claimObj;
        eng::Handle<eng::Text> nextLevel;
    };
    struct PuzzleStart {
        eng::Handle<PuzzleStartModal> modal;
        eng::Handle<eng::Button> button;
        eng::Handle<eng::Text> stageLevel;
    };
    struct Daily {
        eng::Handle<DailyBonusModal> modal;
        eng::Handle<eng::Button> button;
        eng::Handle<eng::Text> nextTime;
    };

    Debug debug;
    RightReward rightReward;
    LeftReward leftReward;
    PuzzleStart puzzleStart;
    Daily daily;
    eng::Handle<HomeHeader> homeHeader;
    eng::Handle<HomeMap> homeMap;
    eng::Handle<eng::Button> rankingButton;
    eng::Handle<eng::Button> albumButton;
    eng::Handle<eng::Button> stageViewButton;
    eng::Handle<eng::Button> shopButton;
    eng::Handle<ReviewModal> reviewModal;
    eng::Handle<HomeLevelUnlock> levelUnlock;
    // Element n-1 shows while the stars of an n-star clear are counted.
    std::vector<eng::Handle<eng::Object>> stageClearObj;
    eng::Handle<eng::Object> endingInfoObj;
    // Sits inside endingInfoObj, so hiding that object hides the count too.
    eng::Handle<eng::Text> endingCountText;
};
