#pragma once
#include <functional>
#include <vector>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "home/rewards/DailyBonusKind.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One face-down card of the daily bonus. The picked card grants its reward and turns; the
// others turn afterwards, darkened, and grant nothing.
class DailyBonusCase : public eng::Component {
public:
    using OpenCollback = std::function<void()>;

    static constexpr int bonusCoinValue = 50;
    static constexpr int bonusCoinValueOf25 = 25;
    static constexpr int bonusItemValue = 1;
    static constexpr float kTurnStep = 0.05f;
    static constexpr float kFadeStep = 0.1f;

    eng::Handle<eng::Button> button;
    eng::Handle<eng::Image> itemImage;
    eng::Handle<eng::Text> itemName;
    eng::Handle<eng::Text> itemValue;
    // The face-down cover, faded out while the card turns.
    eng::Handle<eng::CanvasGroup> maskCanvas;
    eng::Handle<eng::Object> fadeMaskObj;
    eng::Handle<eng::Object> openEffect;
    OpenCollback openedCollback;
    OpenCollback openBiginCallBack;
    int bonusItemID = -1;
    DailyBonusKind dailyBonusKind = DailyBonusKind::Life;

    bool isOpen() const { return isOpen_; }
    void SetData(int daily, DailyBonusKind bonusKind);
    eng::Routine Open(bool isFirst);

private:
    // The card's face: what turns (an x-scale of |cos|, the card seen edge-on at 90 degrees).
    eng::Object* Face() const;
    bool isOpen_ = false;
};

// The daily bonus: while one is due, three cards of three different rewards, one to pick; else a
// message with the close button.
class DailyBonusModal : public ModalBase {
public:
    static constexpr int kCards = 3;
    static constexpr double kOthersDelay = 0.5;
    static constexpr const char* kClaimKey = "DailyBonus";

    eng::Handle<eng::Button> getButton;
    eng::Handle<eng::Object> root;
    // Builds one card under root.
    std::function<DailyBonusCase*(eng::World&, eng::Object*)> cardTemplate;
    eng::Handle<eng::Text> message;
    eng::Handle<eng::Text> messageTomorrow;
    std::vector<eng::Handle<DailyBonusCase>> bonusList;

    void Open() override;
    void Close() override;
    void SettingDailyBonus();
    void Delete();
    eng::Routine AllOpen();
    void AllButtonDesaible();
    // A failed grant: every card may be picked again.
    void AllButtonEnable();
};

DailyBonusModal* BuildDailyBonusModal(eng::World& world, eng::Object* canvas);
