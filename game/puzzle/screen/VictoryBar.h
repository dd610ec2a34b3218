#pragma once
#include <array>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/support/TemplateRef.h"
#include "puzzle/screen/VictoryInfo.h"

class PuzzleMain;
class VictoryChecker;

// The goal bar of the puzzle screen: one VictoryInfo per goal of the board's VictoryChecker,
// showing its count and its clear mark. The bar only shows the goals; the board counts them.
class VictoryBar : public eng::Component {
public:
    struct RowLayout {
        float startX;
        float step;
        float scale;
    };
    // By the number of goals: where the first sits, the distance between them and their scale.
    static constexpr std::array<RowLayout, 4> kLayouts{
        {{0, 0, 1.0f}, {-80, 160, 1.0f}, {-110, 110, 0.9f}, {-120, 80, 0.73f}}};

    eng::Handle<eng::Object> rect;
    // Builds one goal widget (an object holding a VictoryInfo).
    TemplateRef victoryInfoTemplate;
    float fieldWidth = 0;
    // One widget per goal, in the goals' order.
    std::vector<eng::Handle<VictoryInfo>> infoList;

    void Start() override;

    // Builds the widgets of the checker's goals anew.
    void ShowGoals(const VictoryChecker& checker);
    // Each widget takes its goal's count again (a changed count plays its squash, a cleared goal
    // shows the mark).
    void ShowCounts(const VictoryChecker& checker);
    // The goals of a spreading block show the count measured on the board.
    void ShowMeasured(const VictoryChecker& checker, int blockID);
    VictoryInfo* CreateInfo(VictoryTarget target, int blockID, int count);

private:
    void LayOut();
};

// The goal bar under `bar` (the HUD's goal place): the bar, its widget template, and the board's
// goals wired to show on it.
VictoryBar* BuildVictoryBar(eng::Object* bar, PuzzleMain& main);
// One goal widget: icon, count and the hidden clear mark.
eng::Object* BuildVictoryInfo(eng::World& world, eng::Object* parent);
// The board's goals show on `bar` (skipped once it is gone).
void ShowGoalsOn(PuzzleMain& main, VictoryBar& bar);
