#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "OpenPuzzleScreen.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageVictory.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/VictoryChecker.h"
#include "puzzle/screen/PuzzleScene.h"
#include "ui/Toggle.h"

namespace {

// A board painted and saved in the editor, named by a new stage row, is the board that stage
// plays; the goal row printed for it, put in the goal table, gives that stage its goals.
class Editor_ToGame : public EditorFixture {
protected:
    void TearDown() override {
        game.reset();
        EditorFixture::TearDown();
    }
    std::unique_ptr<eng::World> game;
};

TEST_F(Editor_ToGame, ThePaintedBoardAndItsGoalRowArePlayed) {
    Build();
    // Stones across the middle, iced at both ends, a box in a corner; the rest is the fill.
    ClickEntry(504);
    Key("F2");
    eng::Input::PointerDown(CellPoint(0, 4));
    Step();
    for (int x = 1; x < PuzzleEditScene::W; ++x) {
        eng::Input::PointerMove(CellPoint(x, 4));
        Step();
    }
    eng::Input::PointerUp(CellPoint(8, 4));
    Step();
    Key("F1");
    ClickEntry(501);
    ClickCell(0, 0);
    for (int x = 1; x < PuzzleEditScene::W - 1; ++x) editor->SlotAt(x, 4)->SetSlotData(-1);
    StageGrid painted = editor->Snapshot();

    SaveAs("edited_board");
    ASSERT_TRUE(std::filesystem::exists(Saved("edited_board.txt")));
    // The shipped table ends at 480: the edited board is a stage of its own after it.
    builder->inputID->SetText("481");
    for (EditVicDataCase* row : {builder->dataList[0].Get(), builder->dataList[1].Get()}) ASSERT_NE(row, nullptr);
    auto tick = [&](const std::string& label) {
        for (auto& h : builder->dataList)
            if (h->idText->text == label) h->toggle->SetIsOn(true);
    };
    tick("B:504");
    tick("S:1");
    std::string goalRow = builder->resaultText->text;
    ASSERT_EQ(goalRow, "481,Block,504,9,Slot,1,2,None,-1,-1,None,-1,-1");

    // The tables as shipped, with the new stage's row and the pasted goal row.
    Stage::LoadFromCsv(*eng::LoadText("CsvData/StageData") +
                       "481,AREA_24,edited_board,gen_4colors,20,6000,bgm_02,bg_mountain,chara_kao,Stage_481,\n");
    StageVictory::LoadFromCsv(*eng::LoadText("CsvData/VictoryData") + goalRow + "\n");

    world.reset();
    game = std::make_unique<eng::World>();
    eng::World::SetCurrent(game.get());
    UserData::InitializeUserData();
    Loggeer::ResetForTest();
    RegisterPuzzleScene();
    PuzzleScene* scene = nullptr;
    OpenPuzzleScreen(
        *game, 481, [this] { frames::Step(*game); }, scene);
    ASSERT_NE(scene, nullptr);
    PuzzleMain* main = scene->puzzleMain.Get();
    EXPECT_EQ(main->stageID, 481);
    for (int x = 0; x < PuzzleEditScene::W; ++x)
        for (int y = 0; y < PuzzleEditScene::H; ++y) {
            BlockBase* b = main->BlockAt(x, y);
            ASSERT_NE(b, nullptr) << x << "," << y;
            EXPECT_EQ(b->GetBlockID(), painted[x][y].blockID) << x << "," << y;
            EXPECT_EQ(main->SlotAt(x, y)->SlotID(), painted[x][y].slotID) << x << "," << y;
        }

    const std::vector<VictoryGoal>& goals = main->victoryChecker.goals;
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0].target, VictoryTarget::Block);
    EXPECT_EQ(goals[0].targetID, 504);
    EXPECT_EQ(goals[0].count, 9);
    EXPECT_EQ(goals[1].target, VictoryTarget::Slot);
    EXPECT_EQ(goals[1].targetID, 1);
    EXPECT_EQ(goals[1].count, 2);
}

}  // namespace
