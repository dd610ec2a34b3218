/*
 * Shows the stage's goals as a row of widgets and keeps them in step with the counts the board
 * holds. BuildVictoryBar puts the component on the HUD place and passes it to ShowGoalsOn, which
 * hangs three callbacks on the board's checker: one rebuilds the row, one compares the counts, one
 * refreshes a measured block goal. Entry i of infoList belongs to goal i, so both refreshes pair
 * the lists by index and have nothing to update until the row has been built.
 */
#include "puzzle/screen/VictoryBar.h"

#include "foundation/support/Loggeer.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

// One goal widget in canvas units: an icon on a round plate, the count on a pill below it.
constexpr eng::Vec2 kInfoSize{110, 150};
// Positive y runs downward: the count at 50 sits 68 units under the plate's centre at -18.
constexpr eng::Vec2 kPlatePos{0, -18};
constexpr float kPlateSize = 104;
constexpr float kIconSize = 84;
constexpr eng::Vec2 kCountPos{0, 50};
constexpr eng::Color kCountOutline = eng::Color::Rgb(0x2b2540, 0.9f);
constexpr eng::Color kClearGreen = eng::Color::Rgb(0x3fbf6a);
const char* const kCheckGlyph = "\xE2\x9C\x93";

}  // namespace

void VictoryBar::Start() {
    if (eng::Object* r = rect.Get()) fieldWidth = r->transform.size.x;
}

void VictoryBar::ShowGoals(const VictoryChecker& checker) {
    // Built once per stage; a second call starts over rather than stacking widgets.
    for (auto& info : infoList)
        if (VictoryInfo* v = info.Get()) world().Destroy(&v->gameObject());
    infoList.clear();
    for (const VictoryGoal& goal : checker.goals) {
        VictoryInfo* info = CreateInfo(goal.target, goal.targetID, goal.count);
        // A widget the template could not build leaves a gap, so the others keep their goals.
        infoList.push_back(eng::HandleOf(info));
        // SetCount(0) goes straight to the mark without a squash, whatever count the cleared goal
        // still carries.
        if (info && goal.IsClear()) info->SetCount(0);
    }
    // Comes last because position and scale depend on the number of entries, gaps included.
    LayOut();
}

// Stops at the shorter of the two lists, so neither is read past its end if they differ in length.
void VictoryBar::ShowCounts(const VictoryChecker& checker) {
    for (size_t i = 0; i < infoList.size() && i < checker.goals.size(); ++i) {
        VictoryInfo* info = infoList[i].Get();
        const VictoryGoal& goal = checker.goals[i];
        // A widget that shows its mark stays that way until ShowGoals builds a new one.
        if (!info || info->IsClear()) continue;
        // With goals at 5 and 3, a report that takes the first to 4 squashes that widget alone;
        // the 3 stays at rest.
        if (goal.IsClear())
            info->SetCount(0);
        else if (goal.count != info->count())
            info->SetCount(goal.count);
    }
}

// Refreshes each uncleared Block goal with this id, even when the number is the same as before. A
// measured 0 is shown as the number 0; the mark comes only through ShowCounts or ShowGoals.
void VictoryBar::ShowMeasured(const VictoryChecker& checker, int blockID) {
    for (size_t i = 0; i < infoList.size() && i < checker.goals.size(); ++i) {
        VictoryInfo* info = infoList[i].Get();
        const VictoryGoal& goal = checker.goals[i];
        if (info && !info->IsClear() && goal.target == VictoryTarget::Block && goal.targetID == blockID)
            info->CountUpdate(goal.count);
    }
}

// Returns null when the template yields no VictoryInfo, and destroys whatever it did build so that
// no stray object stays in the bar.
VictoryInfo* VictoryBar::CreateInfo(VictoryTarget target, int blockID, int count) {
    eng::Object* parent = rect.Get() ? rect.Get() : &gameObject();
    eng::Object* o = victoryInfoTemplate.Build(world(), parent);
    VictoryInfo* info = o ? o->GetComponentInChildren<VictoryInfo>(true) : nullptr;
    if (!info) {
        Loggeer::ErrorLog("VictoryBar: the goal widget template " + victoryInfoTemplate.Describe() +
                          " built no VictoryInfo; goal " + std::to_string(blockID) + " is not shown");
        if (o) world().Destroy(o);
        return nullptr;
    }
    info->Init(target, blockID, count);
    o->SetActive(true);
    return info;
}

// Picks the layout by entry count and sets x and scale only. Three goals land at -110, 0 and 110
// at scale 0.9; with more than four the widgets stay where the template put them.
void VictoryBar::LayOut() {
    size_t n = infoList.size();
    if (n == 0 || n > kLayouts.size()) return;
    const RowLayout& l = kLayouts[n - 1];
    for (size_t i = 0; i < n; ++i) {
        VictoryInfo* info = infoList[i].Get();
        // A gap keeps its place in the row; the others do not close up.
        if (!info) continue;
        eng::Transform& t = info->gameObject().transform;
        t.position.x = l.startX + l.step * static_cast<float>(i);
        t.scale = {l.scale, l.scale};
    }
}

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
    // The mark takes the count's place, 4 units higher, because a cleared goal swaps the number
    // for it.
    eng::Image* mark = ShellUi::Picture(world, root, "ClearImage", "UI/badge", kCountPos + eng::Vec2{0, -4}, {62, 62});
    mark->color = kClearGreen;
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

VictoryBar* BuildVictoryBar(eng::Object* bar, PuzzleMain& main) {
    if (!bar) {
        Loggeer::ErrorLog("VictoryBar: the HUD has no goal place; the stage shows no goals");
        return nullptr;
    }
    auto* shown = bar->AddComponent<VictoryBar>();
    shown->rect = bar->handle();
    shown->victoryInfoTemplate = TemplateRef(BuildVictoryInfo);
    ShowGoalsOn(main, *shown);
    return shown;
}

// The callbacks live in the board's checker and may outlast the bar, so they hold handles and look
// both objects up at each call.
void ShowGoalsOn(PuzzleMain& main, VictoryBar& bar) {
    eng::Handle<VictoryBar> h = eng::HandleOf(&bar);
    eng::Handle<PuzzleMain> m = main.HandleAs<PuzzleMain>();
    main.victoryChecker.shown.goalsSet = [h, m] {
        if (VictoryBar* b = h.Get())
            if (PuzzleMain* pm = m.Get()) b->ShowGoals(pm->victoryChecker);
    };
    // The reported kind and id are not needed, since ShowCounts finds the changed goals itself.
    main.victoryChecker.shown.counted = [h, m](VictoryTarget, int) {
        if (VictoryBar* b = h.Get())
            if (PuzzleMain* pm = m.Get()) b->ShowCounts(pm->victoryChecker);
    };
    main.victoryChecker.shown.measured = [h, m](int blockID, int) {
        if (VictoryBar* b = h.Get())
            if (PuzzleMain* pm = m.Get()) b->ShowMeasured(pm->victoryChecker, blockID);
    };
}
