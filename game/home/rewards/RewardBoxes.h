#pragma once
#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "home/rewards/DailyBonusKind.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

class HomeScene;

// The left box: due after every 20th clear, it gives one random puzzle item, 30 coins and a
// life. The due flag goes only once all three were granted; a failed grant leaves the rest due.
class LeftRewardBoxModal : public ModalBase {
public:
    static constexpr const char* kClaimKey = "LeftBox";
    static constexpr int kCoins = 30;
    static constexpr double kRevealSeconds = 2.0;
    static constexpr double kRowsSeconds = 0.5;

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Object> rewardItem;
    eng::Handle<eng::Object> waitObj;
    eng::Handle<eng::Object> openObj;
    // Builds one row under rewardItem.
    std::function<eng::Object*(eng::World&, eng::Object*)> rowTemplate;
    eng::Handle<HomeScene> scene;
    DailyBonusKind selectBonus = DailyBonusKind::Hammer;

    void Open() override;
    void Close() override;
    void GetReward();
    eng::Routine GetRewardAnimation();
    // The claim has run and every reward went through.
    bool Granted() const { return granted_; }

private:
    void ClearRows();
    bool granted_ = false;
};

// The right box: due at 20 stars, it gives 30 coins or one random puzzle item, then the star
// counter starts again from 0. A grant that went through is never asked for again, even when
// the counter's reset must be retried.
class RightRewardBoxModal : public ModalBase {
public:
    static constexpr const char* kClaimKey = "RightBox";
    static constexpr int rewardValueOfItem = 1;
    static constexpr int rewardValueOfCoin = 30;
    static constexpr double kRevealSeconds = 2.0;

    eng::Handle<eng::Button> closeButton;
    // Its own image is the picture; child 0 the amount, child 1 the name.
    eng::Handle<eng::Object> RewardItem;
    eng::Handle<eng::Object> waitObj;
    eng::Handle<eng::Object> openObj;
    bool rewardFrag = false;
    DailyBonusKind bonusKind = DailyBonusKind::Coin;
    eng::Handle<HomeScene> scene;

    void Open() override;
    void Close() override;
    void GetReward();
    eng::Routine GetRewardAnimation();
    bool Granted() const { return granted_; }

private:
    bool granted_ = false;
};

// The hell box: shows three of a random item for a cleared hell stage. Nothing opens it, and it
// grants nothing.
class HellRewardModal : public ModalBase {
public:
    static constexpr int rewardValue = 3;

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Object> RewardItem;
    eng::Handle<eng::Object> openObj;
    DailyBonusKind bonusKind = DailyBonusKind::Hammer;
    eng::Handle<HomeScene> scene;

    void Open() override;
    void Close() override;
    void GetReward();
    eng::Routine GetRewardAnimation();
};

// Fills a one-row reward (the right and hell boxes): picture, "x" + amount, name.
void SetRewardItem(eng::Object* row, int itemID, int amount);

LeftRewardBoxModal* BuildLeftRewardBoxModal(eng::World& world, eng::Object* canvas);
RightRewardBoxModal* BuildRightRewardBoxModal(eng::World& world, eng::Object* canvas);
HellRewardModal* BuildHellRewardModal(eng::World& world, eng::Object* canvas);
