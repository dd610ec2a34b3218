/*
 * Turns a stage's goal row into widgets and decides from them whether the stage is won.
 * InstallVictoryChecker fills the engine's slots: SetVictoryData builds the widgets, CheckBlock
 * and CheckSlot pass each loss to CountDown, and VictoryInfoUpdate shows counts measured on the
 * board. The progress lives in the widgets of infoList, which CheckVictory asks one by one, so
 * destroying a widget also loses its goal's count.
 */
#include "puzzle/screen/VictoryChecker.h"

#include <tuple>

#include "foundation/support/Loggeer.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

// One goal widget in canvas units: an icon on a round plate, the count on a pill below it.
constexpr eng::Vec2 kInfoSize{110, 150};
// Plate and icon share this centre; the count lies 68 units lower, as positive y runs downward.
constexpr eng::Vec2 kPlatePos{0, -18};
constexpr float kPlateSize = 104;
constexpr float kIconSize = 84;
constexpr eng::Vec2 kCountPos{0, 50};
constexpr eng::Color kCountOutline = eng::Color::Rgb(0x2b2540, 0.9f);
constexpr eng::Color kClearGreen = eng::Color::Rgb(0x3fbf6a);
const char* const kCheckGlyph = "\xE2\x9C\x93";

}  // namespace

// Leaves fieldWidth at 0 when rect is not set by the time the component starts.
void VictoryChecker::Start() {
    if (eng::Object* r = rect.Get()) fieldWidth = r->transform.size.x;
}

// Replaces the goals of the former stage with those of stage `id`. The old widgets go first, so
// nothing of the old stage is counted even when the new one has no row.
void VictoryChecker::SetVictoryData(int id) {
    // Built once per screen; a second call starts over rather than stacking widgets.
    for (auto& info : infoList)
        if (VictoryInfo* v = info.Get()) world().Destroy(&v->gameObject());
    infoList.clear();

    stageID = id;
    const VictoryData* row = StageVictory::GetData(id);
    // Keeps a copy of the row, or nothing when the stage has none, so data of an earlier stage
    // does not linger.
    victoryData = row ? std::optional<VictoryData>(*row) : std::nullopt;
    victoryType = StageVictoryType::TargetBreak;
    if (!row) {
        Loggeer::ErrorLog("VictoryChecker: stage " + std::to_string(id) + " has no goal row; it has no goals");
        return;
    }
    // The row's four numbered column groups become one list, so that a single loop can handle
    // them.
    const std::array<std::tuple<VictoryTarget, int, int>, 4> goals{{
        {row->target1, row->id_1, row->count_1},
        {row->target2, row->id_2, row->count_2},
        {row->target3, row->id_3, row->count_3},
        {row->target4, row->id_4, row->count_4},
    }};
    // Unused groups leave no gap: a row that fills only the first and third gives two widgets side
    // by side.
    for (auto [target, goalID, count] : goals)
        if (target != VictoryTarget::None) CreateInfo(target, goalID, count);
    LayOut();
}

// Adds the widget to infoList only once it is complete. A goal whose widget could not be built is
// therefore neither laid out nor needed for the win.
VictoryInfo* VictoryChecker::CreateInfo(VictoryTarget target, int blockID, int count) {
    eng::Object* parent = rect.Get() ? rect.Get() : &gameObject();
    eng::Object* o = victoryInfoTemplate.Build(world(), parent);
    VictoryInfo* info = o ? o->GetComponentInChildren<VictoryInfo>(true) : nullptr;
    if (!info) {
        Loggeer::ErrorLog("VictoryChecker: the goal widget template " + victoryInfoTemplate.Describe() +
                          " built no VictoryInfo; goal " + std::to_string(blockID) + " is left out");
        if (o) world().Destroy(o);
        return nullptr;
    }
    info->Init(target, blockID, count);
    infoList.push_back(eng::HandleOf(info));
    o->SetActive(true);
    return info;
}

// Picks start, step and scale by the number of widgets: two stand at -80 and 80 in full size, four
// at -120, -40, 40 and 120 at scale 0.73. Above four, or with none, nothing is moved.
void VictoryChecker::LayOut() {
    size_t n = infoList.size();
    if (n == 0 || n > kLayouts.size()) return;
    const RowLayout& l = kLayouts[n - 1];
    for (size_t i = 0; i < n; ++i) {
        VictoryInfo* info = infoList[i].Get();
        if (!info) continue;
        eng::Transform& t = info->gameObject().transform;
        t.position.x = l.startX + l.step * static_cast<float>(i);
        t.scale = {l.scale, l.scale};
    }
}

// One report is spent on at most one goal: the search ends at the first widget of this kind whose
// IsTarget accepts the id. A report that fits no goal changes nothing.
void VictoryChecker::CountDown(VictoryTarget target, int id) {
    for (auto& h : infoList) {
        VictoryInfo* info = h.Get();
        if (info && info->target() == target && info->IsTarget(id)) return;
    }
}

void VictoryChecker::CheckBlock(BlockBase* block) {
    // The form in which the block leaves the board.
    if (block) CountDown(VictoryTarget::Block, block->GetBlockID());
}

// A cell in its normal state carries nothing to clear, so it is not reported.
void VictoryChecker::CheckSlot(BlockSlot* slot) {
    if (slot && !slot->IsSlotNormal()) CountDown(VictoryTarget::Slot, slot->SlotID());
}

// Won only when each widget is found and shows its mark. An empty list must answer false, or a
// stage without goals would be won at once; a widget that no longer exists blocks the win too.
bool VictoryChecker::CheckVictory() const {
    if (infoList.empty()) return false;
    for (auto& h : infoList) {
        VictoryInfo* info = h.Get();
        if (!info || !info->IsClear()) return false;
    }
    return true;
}

// Passes the measured number to the first uncleared goal for this block and leaves later ones
// alone. CountUpdate does not set the mark, so a measured 0 does not by itself satisfy
// CheckVictory.
void VictoryChecker::VictoryInfoUpdate(int blockID, int count) {
    // Block goals only: a cell-state goal that shares the id counts something else.
    for (auto& h : infoList) {
        VictoryInfo* info = h.Get();
        if (!info || info->target() != VictoryTarget::Block || info->targetID() != blockID || info->IsClear()) continue;
        info->CountUpdate(count);
        return;
    }
}

// Builds the node tree and hands icon, number and mark to the VictoryInfo on its root, which
// reaches them only through these handles.
eng::Object* BuildVictoryInfo(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::Node(world, parent, "VictoryInfo", {0, 0}, kInfoSize);
    eng::Image* plate = ShellUi::Picture(world, root, "Plate", "UI/badge", kPlatePos, {kPlateSize, kPlateSize});
    plate->color = eng::Color::Rgb(0xfff8ec, 0.95f);
    eng::Image* icon =
        ShellUi::Node(world, root, "BlockImage", kPlatePos, {kIconSize, kIconSize})->AddComponent<eng::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    eng::Text* count =
        ShellUi::Label(world, root, "CountText", "0", kCountPos, {kInfoSize.x + 30, 56}, 46, ShellUi::kPaper);
    count->bold = true;
    count->outlineColor = kCountOutline;
    count->outlineWidth = 4;
    eng::Image* mark = ShellUi::Picture(world, root, "ClearImage", "UI/badge", kCountPos + eng::Vec2{0, -4}, {62, 62});
    mark->color = kClearGreen;
    // Child of the mark, so switching the mark on or off takes the check with it.
    eng::Text* check =
        ShellUi::Label(world, &mark->gameObject(), "Check", kCheckGlyph, {0, -2}, {62, 62}, 44, ShellUi::kPaper);
    check->bold = true;
    mark->gameObject().SetActive(false);

    auto* info = root->AddComponent<VictoryInfo>();
    info->blockImage = eng::HandleOf(icon);
    info->countText = eng::HandleOf(count);
    info->clearImage = eng::HandleOf(mark);
    return root;
}

// Sets rect and the template before the slots are filled, so the first call into the checker can
// already build widgets. Returns null without a goal place, and then the slots stay as they were.
VictoryChecker* BuildVictoryChecker(eng::Object* bar, PuzzleMain& main) {
    if (!bar) {
        Loggeer::ErrorLog("VictoryChecker: the HUD has no goal place; the stage shows no goals");
        return nullptr;
    }
    auto* checker = bar->AddComponent<VictoryChecker>();
    checker->rect = bar->handle();
    checker->victoryInfoTemplate = TemplateRef(BuildVictoryInfo);
    InstallVictoryChecker(main, *checker);
    return checker;
}

// The slots capture a handle rather than the reference, because they are kept by the engine and
// may be called after the checker is gone.
void InstallVictoryChecker(PuzzleMain& main, VictoryChecker& checker) {
    eng::Handle<VictoryChecker> h = eng::HandleOf(&checker);
    main.victoryChecker.setVictoryData = [h](int stageID) {
        if (VictoryChecker* c = h.Get()) c->SetVictoryData(stageID);
    };
    // Without a checker the answer is false: the stage is not won through its goals.
    main.victoryChecker.checkVictory = [h] {
        VictoryChecker* c = h.Get();
        return c && c->CheckVictory();
    };
    main.victoryChecker.checkBlock = [h](BlockBase* b) {
        if (VictoryChecker* c = h.Get()) c->CheckBlock(b);
    };
    main.victoryChecker.checkSlot = [h](BlockSlot* s) {
        if (VictoryChecker* c = h.Get()) c->CheckSlot(s);
    };
    main.victoryChecker.victoryInfoUpdate = [h](int blockID, int count) {
        if (VictoryChecker* c = h.Get()) c->VictoryInfoUpdate(blockID, count);
    };
}
