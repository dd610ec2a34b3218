/*
 * Shows one goal as an icon with either a number or a clear mark. Init sets up all three, after
 * which SetCount and CountUpdate change the number and start the squash. SetCleared is the one way
 * to the mark, reached from Init or SetCount with a count of 0 or less; only another Init takes
 * the mark away.
 */
#include "puzzle/screen/VictoryInfo.h"

#include "core/Object.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "render/Sprite.h"

// Resets number, mark and cleared state together, so a widget can be given another goal. Missing
// parts are passed over.
void VictoryInfo::Init(VictoryTarget target, int id, int count) {
    target_ = target;
    targetID_ = id;
    count_ = count;
    if (eng::Image* icon = blockImage.Get()) {
        std::string path = IconPath(target, id);
        // Without a path the sprite is emptied, so no earlier picture remains.
        icon->sprite = path.empty() ? nullptr : eng::LoadSprite(path);
    }
    if (eng::Image* mark = clearImage.Get()) mark->gameObject().SetActive(false);
    if (eng::Text* t = countText.Get()) t->gameObject().SetActive(true);
    cleared_ = false;
    ShowCount();
    // The board counts a goal of nothing as met from the start.
    if (count_ <= 0) SetCleared();
}

std::string VictoryInfo::IconPath(VictoryTarget target, int id) const {
    if (target == VictoryTarget::Slot) {
        const BlockSlotData* row = SlotData::GetBlockSlotData(id);
        if (!row || row->fileName.empty()) {
            Loggeer::ErrorLog("VictoryInfo: no cell state " + std::to_string(id) + " for a goal icon");
            return "";
        }
        return slotSpriteAtlas + row->fileName;
    }
    // A block that down-grades when hit shows the form it starts in.
    const BlockData* row = Block::GetInitialStateBlock(id);
    if (!row || row->fileName.empty()) {
        Loggeer::ErrorLog("VictoryInfo: no block " + std::to_string(id) + " for a goal icon");
        return "";
    }
    // The goal's own id picks the folder, not that of the initial form: 799 uses the plain one,
    // 800 the boss one.
    return (id >= kBossIDMin ? blockBossSpriteAtlas : blockSpriteAtlas) + row->fileName;
}

bool VictoryInfo::IsClear() const { return cleared_; }

void VictoryInfo::SetCount(int count) {
    count_ = count;
    if (count_ <= 0) {
        SetCleared();
        return;
    }
    ShowCount();
    StartRoutine(countAnim());
}

// Leaves cleared_ alone, so a 0 here stays a visible number.
void VictoryInfo::CountUpdate(int count) {
    count_ = count;
    ShowCount();
    StartRoutine(countAnim());
}

// Negative counts are shown as 0.
void VictoryInfo::ShowCount() {
    if (eng::Text* t = countText.Get()) t->text = std::to_string(count_ > 0 ? count_ : 0);
}

void VictoryInfo::SetCleared() {
    count_ = 0;
    cleared_ = true;
    if (eng::Text* t = countText.Get()) t->gameObject().SetActive(false);
    if (eng::Image* mark = clearImage.Get()) mark->gameObject().SetActive(true);
}

eng::Routine VictoryInfo::countAnim() {
    eng::Handle<eng::Text> text = countText;
    // Reads the scale each frame: several squashes may run on one label, the last leaves it at 1.
    for (;;) {
        eng::Text* t = text.Get();
        if (!t) co_return;
        t->gameObject().transform.scale.y -= kCountAnimStep;
        if (t->gameObject().transform.scale.y < kCountAnimLow) break;
        co_await eng::NextFrame();
    }
    // Starts in the same frame in which the limit was passed, so the lowest height is raised by
    // one step at once.
    for (;;) {
        eng::Text* t = text.Get();
        if (!t) co_return;
        t->gameObject().transform.scale.y += kCountAnimStep;
        if (t->gameObject().transform.scale.y > 1.0f) break;
        co_await eng::NextFrame();
    }
    // The last step may end slightly above 1, so the scale is set back exactly.
    if (eng::Text* t = text.Get()) t->gameObject().transform.scale = {1, 1};
}
