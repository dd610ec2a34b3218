/*
 * Tests the goal builder, which turns the editor's board into one comma-separated row for the goal
 * table. SetUp paints a board with known counts and calls VictoryData, which fills the builder
 * with candidate rows; the tests then tick rows, edit counts or close the builder, and read the
 * printed text. Ticking prints the row anew, while an edited count is printed only after
 * UpdateInputField or a tick. The last test feeds the printed row to StageVictory, so the format
 * written and the format read are held together.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "foundation/tables/StageVictory.h"
#include "ui/Toggle.h"

namespace {

// Thirteen columns: the stage id, then four goals of target, id and count.
constexpr const char* kGoalHeader =
    "stageID,target1,id_1,count_1,target2,id_2,count_2,target3,id_3,count_3,target4,id_4,count_4\n";

// A board of known counts: every cell plain red (1) except a row of stones with ice on some.
class Editor_GoalRow : public EditorFixture {
protected:
    // The counts the tests rely on: of 81 cells, 9 in row y = 0 are stones and 72 are red, and the
    // 1000 put on (8,8) leaves 71 red. State 1 is on three cells and state 2 on one. VictoryData
    // comes after the painting because it takes its candidates from the board as it stands.
    void SetUp() override {
        EditorFixture::SetUp();
        Build();
        for (int x = 0; x < PuzzleEditScene::W; ++x)
            for (int y = 0; y < PuzzleEditScene::H; ++y) editor->CreateBlockInSlot(y == 0 ? 504 : 1, x, y);
        for (int x = 0; x < 3; ++x) editor->SlotAt(x, 0)->SetSlotData(1);
        editor->SlotAt(4, 4)->SetSlotData(2);
        // A normal cell code does not become a goal candidate.
        editor->CreateBlockInSlot(1000, 8, 8);
        editor->VictoryData();
        builder->inputID->SetText("12");
        // The rows take their places in the list, and the list its place in the view.
        Step(2);
    }
    // Labels are "B:" or "S:" followed by the id. An unknown label gives null, which Tick and the
    // direct uses below do not check, so they need a row that exists.
    EditVicDataCase* Row(const std::string& label) const {
        for (auto& h : builder->dataList)
            if (h && h->idText->text == label) return h.Get();
        return nullptr;
    }
    void Tick(const std::string& label, bool on = true) { Row(label)->toggle->SetIsOn(on); }
    // Holds what was last printed; a test that changes something other than a toggle calls
    // UpdateInputField before reading it.
    std::string Printed() const { return builder->resaultText->text; }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto& h : builder->dataList) out.push_back(h->idText->text);
        return out;
    }
};

TEST_F(Editor_GoalRow, TheCandidatesAreTheBoardsBlocksAndStatesWithTheirCounts) {
    // The order counts too: blocks first, then states, each by rising id. The 1000 on (8,8) must
    // not appear.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B:1", "B:504", "S:1", "S:2"}));
    EXPECT_EQ(Row("B:1")->inputField->text, "71");
    EXPECT_EQ(Row("B:504")->inputField->text, "9");
    EXPECT_EQ(Row("S:1")->inputField->text, "3");
    EXPECT_TRUE(Row("B:504")->blockImage->sprite);
    // A state counts only where a block stands.
    editor->SlotAt(0, 0)->block.Reset();
    // The count is not live: TargetSearch counts again, and (0,0), now without a block, drops out
    // of the three.
    Row("S:1")->TargetSearch();
    EXPECT_EQ(Row("S:1")->inputField->text, "2");
}

TEST_F(Editor_GoalRow, TheRowHasThirteenFieldsWhateverIsTicked) {
    // Nothing is ticked yet, so the row has to be printed by hand once. Unused goals are filled
    // with None,-1,-1 to keep the thirteen fields.
    builder->UpdateInputField();
    EXPECT_EQ(Printed(), "12,None,-1,-1,None,-1,-1,None,-1,-1,None,-1,-1");
    Tick("B:504");
    EXPECT_EQ(Printed(), "12,Block,504,9,None,-1,-1,None,-1,-1,None,-1,-1");
    Tick("S:1");
    Tick("B:1");
    Tick("S:2");
    // Goals stand in the order they were ticked, not in the order of the list.
    EXPECT_EQ(Printed(), "12,Block,504,9,Slot,1,3,Block,1,71,Slot,2,1");
    // Unticked and ticked again: to the last place.
    Tick("B:504", false);
    Tick("B:504");
    EXPECT_EQ(Printed(), "12,Slot,1,3,Block,1,71,Slot,2,1,Block,504,9");
}

TEST_F(Editor_GoalRow, AFifthGoalIsRefusedWithTheRedLine) {
    editor->CreateBlockInSlot(2, 7, 7);
    // A second VictoryData scans the board again: B:2 becomes a candidate, and red falls from 71
    // to 70.
    editor->VictoryData();
    for (const char* label : {"B:1", "B:2", "B:504", "S:1"}) Tick(label);
    std::string four = Printed();
    save.errors.clear();
    Tick("S:2");
    EXPECT_TRUE(save.ErrorMentions("<color=red>多すぎ</color>"));
    EXPECT_EQ(Printed(), four);
    Tick("B:2", false);
    // The refused S:2 stayed ticked, so it takes the place that B:2 gives up, and the four goals
    // are full again.
    EXPECT_EQ(Printed(), "12,Block,1,70,Block,504,9,Slot,1,3,Slot,2,1");
}

TEST_F(Editor_GoalRow, CountsAreWholeNumbersOrErrorAndSearchPutsTheBoardsBack) {
    eng::InputField* count = Row("B:1")->inputField.Get();
    // The text is checked when editing ends, so each change is wrapped in activate and deactivate:
    // "007" becomes "7", and an empty text becomes "Error".
    count->ActivateInputField();
    count->SetText("007");
    count->DeactivateInputField();
    EXPECT_EQ(count->text, "7");
    Tick("B:1");
    EXPECT_EQ(Printed(), "12,Block,1,7,None,-1,-1,None,-1,-1,None,-1,-1");
    count->ActivateInputField();
    count->SetText("");
    count->DeactivateInputField();
    EXPECT_EQ(count->text, "Error");
    builder->UpdateInputField();
    // The word goes into the printed row as it is; the goal table is what refuses such a row when
    // it is loaded.
    EXPECT_EQ(Printed(), "12,Block,1,Error,None,-1,-1,None,-1,-1,None,-1,-1");
    frames::Tap(*world, Row("B:1")->serachButton->gameObject());
    EXPECT_EQ(count->text, "71");
}

TEST_F(Editor_GoalRow, ClosingDropsTheRowsAndAReopeningStartsAfresh) {
    Tick("B:1");
    frames::Tap(*world, builder->close->gameObject());
    EXPECT_FALSE(builder->gameObject().activeSelf());
    EXPECT_TRUE(builder->dataList.empty());
    EXPECT_TRUE(builder->targetList.empty());
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(builder->inputID->text, "12") << "the stage id stays";
    // Two calls in a row must leave four rows, as one does.
    editor->VictoryData();
    editor->VictoryData();
    EXPECT_EQ(Labels().size(), 4u) << "no second set of rows";
}

// What the builder prints, pasted into the goal table, is the stage's goals.
TEST_F(Editor_GoalRow, TheGoalTableReadsWhatTheBuilderPrints) {
    Tick("B:504");
    Tick("S:1");
    // Row 13 writes its target as the number 1, which must read as Block just as the printed word
    // does.
    StageVictory::LoadFromCsv(kGoalHeader + Printed() + "\n" + "13,1,2,15,0,0,0,0,0,0,0,0,0\n");
    const VictoryData* row = StageVictory::GetData(12);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->target1, VictoryTarget::Block);
    EXPECT_EQ(row->id_1, 504);
    EXPECT_EQ(row->count_1, 9);
    EXPECT_EQ(row->target2, VictoryTarget::Slot);
    EXPECT_EQ(row->id_2, 1);
    EXPECT_EQ(row->count_2, 3);
    EXPECT_EQ(row->target3, VictoryTarget::None);
    EXPECT_EQ(row->target4, VictoryTarget::None);
    ASSERT_NE(StageVictory::GetData(13), nullptr) << "the numbered form still reads";
    EXPECT_EQ(StageVictory::GetData(13)->target1, VictoryTarget::Block);

    save.errors.clear();
    // Row 14 has a target name the table does not know and row 15 a count that is no number; each
    // is dropped whole with one error line.
    StageVictory::LoadFromCsv(std::string(kGoalHeader) + "14,Blocks,1,5,None,-1,-1,None,-1,-1,None,-1,-1\n" +
                              "15,Block,1,Error,None,-1,-1,None,-1,-1,None,-1,-1\n");
    EXPECT_EQ(StageVictory::GetData(14), nullptr);
    EXPECT_EQ(StageVictory::GetData(15), nullptr) << "a count that is no number is refused, logged";
    EXPECT_EQ(save.errors.size(), 2u);
    StageVictory::Release();
}

}  // namespace
