#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/tables/TableEnums.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One goal widget of the goal bar: its icon, the number still to clear and the clear mark. It
// shows a goal of the board's VictoryChecker; the board counts.
class VictoryInfo : public eng::Component {
public:
    // Boss blocks have ids 800 to 999; their pictures may live apart from the plain blocks'.
    static constexpr int kBossIDMin = 800;
    // The count's squash: its height drops by kCountAnimStep a frame below kCountAnimLow, then
    // grows back past 1.
    static constexpr float kCountAnimStep = 0.03f;
    static constexpr float kCountAnimLow = 0.8f;

    eng::Handle<eng::Image> blockImage;
    eng::Handle<eng::Text> countText;
    eng::Handle<eng::Image> clearImage;
    // Resource folders the icon's sprite is looked up in (the boss one for ids from 800).
    std::string blockSpriteAtlas = "Blocks/";
    std::string blockBossSpriteAtlas = "Blocks/";
    std::string slotSpriteAtlas = "Slots/";

    VictoryTarget target() const { return target_; }
    int targetID() const { return targetID_; }
    int count() const { return count_; }

    void Init(VictoryTarget target, int id, int count);
    // The clear mark is shown.
    bool IsClear() const;
    // Shows a new remaining count with its squash; 0 shows the clear mark.
    void SetCount(int count);
    // Shows a count measured on the board; never the clear mark.
    void CountUpdate(int count);
    eng::Routine countAnim();

    // The icon's resource path for a goal; "" (logged) when its row is missing.
    std::string IconPath(VictoryTarget target, int id) const;

private:
    void ShowCount();
    void SetCleared();

    VictoryTarget target_ = VictoryTarget::None;
    int targetID_ = 0;
    int count_ = 0;
    bool cleared_ = false;
};
