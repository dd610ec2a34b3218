#pragma once
#include <array>
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/StageVictory.h"
#include "puzzle/screen/VictoryInfo.h"

class BlockBase;
class BlockSlot;
class PuzzleMain;

// The kind of win rule; only TargetBreak is ever set, and nothing reads it.
enum class StageVictoryType : int { TargetBreak = 0, Survival = 1 };

// The goal bar of the puzzle screen: one VictoryInfo per goal of the stage's goal row, counted
// down as the engine reports broken blocks and cleared cell states. The stage is won when every
// goal is cleared; a stage without goals is never won by them.
class VictoryChecker : public eng::Component {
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
    int stageID = 0;
    std::optional<VictoryData> victoryData;
    StageVictoryType victoryType = StageVictoryType::TargetBreak;
    std::vector<eng::Handle<VictoryInfo>> infoList;

    void Start() override;

    void SetVictoryData(int stageID);
    VictoryInfo* CreateInfo(VictoryTarget target, int blockID, int count);
    void CheckBlock(BlockBase* block);
    // Before the state is removed: the cell still tells which state it was.
    void CheckSlot(BlockSlot* slot);
    bool CheckVictory() const;
    // A spreading block's goal shows how many such blocks stand on the board now.
    void VictoryInfoUpdate(int blockID, int count);

private:
    void LayOut();
    // The first goal of that kind and id that still counts.
    void CountDown(VictoryTarget target, int id);
};

// The goal bar under `bar` (the HUD's goal place): the checker, its widget template, and the
// engine's goal slots filled to call it.
VictoryChecker* BuildVictoryChecker(eng::Object* bar, PuzzleMain& main);
// One goal widget: icon, count and the hidden clear mark.
eng::Object* BuildVictoryInfo(eng::World& world, eng::Object* parent);
// Fills the engine's goal slots with calls into `checker` (skipped once it is gone).
void InstallVictoryChecker(PuzzleMain& main, VictoryChecker& checker);
