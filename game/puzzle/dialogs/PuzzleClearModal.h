#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/AddCanvasLayer.h"
#include "foundation/ui/ModalBase.h"
#include "puzzle/dialogs/ItemUI.h"
#include "render/Animator.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

class PuzzleScene;

// One clear reward: the item shown, its amount, and the backend's reward exchange that grants it.
struct ClearRewardRow {
    int itemID = 0;
    int value = 0;
    std::string rewardNamespaceName;
};

// The dialog that ends a won stage: it records the clear (the player record and the backend's
// counters, under the standby overlay), grants the stage's rewards, then shows the result in a
// timed sequence (stars, a counting-up score, the rewards, the next level) and leads home, or
// after the last stage to the ending story first.
class PuzzleClearModal : public ModalBase {
public:
    static constexpr double kResultDelay = 2.5;
    static constexpr float kFadeStep = 0.06f;
    static constexpr double kStepSeconds = 1.0;
    static constexpr float kScoreStep = 0.02f;
    static constexpr int kRewardSlots = 3;
    // The character's pose on a clear.
    static constexpr int kClearPose = 2;

    eng::Handle<eng::Button> okButton;
    eng::Handle<eng::CanvasGroup> resaultCanvas;
    // Its parent object is the score row.
    eng::Handle<eng::Text> scoreText;
    eng::Handle<eng::Text> nextStageText;
    eng::Handle<eng::Object> rewardUI;
    std::vector<eng::Handle<ItemUI>> rewardItems;
    // Element s-1 is the picture of s stars.
    std::array<eng::Handle<eng::Object>, 3> starGaugeObj;
    eng::Handle<eng::Object> uiNormal;
    eng::Handle<eng::Object> uiHell;
    eng::Handle<AddCanvasLayer> addCanvasLayer;
    eng::Handle<eng::Animator> animtor;
    std::string paramKey = "CHR_girl_stand";
    // This clear reached the last stage: OK plays the ending.
    bool isEnding = false;

    // The screen whose stage was cleared: its score, stars and stage.
    eng::Handle<PuzzleScene> scene;
    // The reward rows of a reward key, for this dialog only (tests); unset, rewardService's.
    std::function<std::vector<ClearRewardRow>(const std::string& rewardKey)> rewardRows;

    // What the layer above lends every clear dialog: the reward table's rows of a key, and the
    // grant of a stage's shown rows (kept due until they went through). Set once by the
    // composition root; without rows a clear shows and grants nothing, without a grant the rows
    // are granted here, one after the other.
    struct RewardService {
        std::function<std::vector<ClearRewardRow>(const std::string& rewardKey)> rows;
        std::function<void(int stageID, const std::vector<ClearRewardRow>& rows)> grant;
    };
    static inline RewardService rewardService;

    void Open() override;
    void Close() override { ModalBase::Close(); }

    eng::Routine ClearProcess();
    eng::Routine DisplayResault();
    eng::Routine AddScore();
    void OnOkButton();

    // The bookkeeping ran and its result is being shown (or was).
    bool HasCleared() const { return cleared_; }

private:
    int Score() const;
    int Star() const;
    int PlayedStage() const;

    bool opened_ = false;
    bool cleared_ = false;
};

// Builds the dialog, inactive, under the puzzle screen's dialog canvas.
PuzzleClearModal* BuildPuzzleClearModal(eng::World& world, eng::Object* canvas, PuzzleScene* scene);
