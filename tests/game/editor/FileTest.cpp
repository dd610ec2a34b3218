/*
 * Tests how the editor writes its board to a text file and reads one back. The tests build the
 * editor, change cells or text fields, call Save or Load, then compare the file or the board with
 * what they expect. A save is spread over frames, so the world is stepped before the file is
 * looked for, while a load is checked straight after the call. Build must come before the editor
 * object is used; the static SaveFileName works without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorFixture.h"
#include "core/Log.h"
#include "platform/Resources.h"
#include "puzzle/board/StageBoardFile.h"

namespace {

class Editor_File : public EditorFixture {
protected:
    // Compares ids only, so a cell whose block object was replaced by another of the same id and
    // state still counts as the same.
    static bool Same(const StageGrid& a, const StageGrid& b) {
        for (int x = 0; x < PuzzleEditScene::W; ++x)
            for (int y = 0; y < PuzzleEditScene::H; ++y)
                if (a[x][y].blockID != b[x][y].blockID || a[x][y].slotID != b[x][y].slotID) return false;
        return true;
    }
    // getline gives no extra empty line after a final newline, so the count is the same whether or
    // not the text ends with one. Blank lines inside the text do count.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(Editor_File, ASaveWritesEightyOneLinesXOuterAndOpensTheBuilder) {
    Build();
    editor->CreateBlockInSlot(504, 0, 1);
    editor->SlotAt(0, 1)->SetSlotData(1);
    editor->newFileNameText->SetText("my board");
    editor->Save();
    EXPECT_TRUE(builder->gameObject().activeSelf()) << "the builder opens at once";
    // The board changes after the press: the file still holds the board as it was.
    editor->CreateBlockInSlot(1000, 0, 1);
    // 80 frames for 81 cells: the file must not be there yet. Two more, 82 in all, must be enough
    // to finish it.
    Step(PuzzleEditScene::W * PuzzleEditScene::H - 1);
    EXPECT_FALSE(std::filesystem::exists(Saved("my board.txt"))) << "written whole, at the end";
    Step(2);
    std::vector<std::string> lines = Lines(Read(Saved("my board.txt")));
    ASSERT_EQ(lines.size(), 81u);
    EXPECT_EQ(lines[0].rfind("0,0,", 0), 0u);
    EXPECT_EQ(lines[1], "0,1,504,1");
    EXPECT_EQ(lines[9].rfind("1,0,", 0), 0u);
    EXPECT_EQ(lines[80].rfind("8,8,", 0), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), ",-1") << "no state is -1";
    EXPECT_EQ(StageBoardFile::Parse(Read(Saved("my board.txt")), "my board")[0][1].blockID, 504);
}

TEST_F(Editor_File, UnnamedSavesInOneSecondShareTheTimeNameAndASecondSaveWaits) {
    Build();
    EXPECT_EQ(PuzzleEditScene::SaveFileName(""), "12-26-2026 10-00-00.txt");
    editor->Save();
    editor->Save();
    EXPECT_TRUE(editor->IsSaving());
    // 82 frames are room for one save of 81 cells, so the second press must not have left another
    // save running behind the first.
    Step(PuzzleEditScene::W * PuzzleEditScene::H + 1);
    EXPECT_FALSE(editor->IsSaving());
    EXPECT_TRUE(std::filesystem::exists(Saved("12-26-2026 10-00-00.txt")));
    editor->CreateBlockInSlot(504, 4, 4);
    editor->Save();
    Step(PuzzleEditScene::W * PuzzleEditScene::H + 1);
    EXPECT_EQ(StageBoardFile::Parse(Read(Saved("12-26-2026 10-00-00.txt")), "x")[4][4].blockID, 504)
        << "the second save of that second replaced the first";
}

TEST_F(Editor_File, OnlyPlainNamesAreSavedAndTxtIsNotDoubled) {
    EXPECT_EQ(PuzzleEditScene::SaveFileName("12.txt"), "12.txt");
    EXPECT_EQ(PuzzleEditScene::SaveFileName("stage_041"), "stage_041.txt");
    for (const char* bad : {"../x", "/tmp/x", "a/b", "a\\b", ".hidden", "a..b", "名前"})
        EXPECT_FALSE(PuzzleEditScene::SaveFileName(bad)) << bad;
    Build();
    // Cleared after Build, so that an error found below comes from the refused save and not from
    // the setup.
    save.errors.clear();
    SaveAs("../escape");
    EXPECT_FALSE(std::filesystem::exists(assets.root() / "escape.txt"));
    EXPECT_TRUE(save.ErrorMentions("not a plain file name"));
}

TEST_F(Editor_File, LoadPlacesTheFileOfTheTypedNumberAndKeepsCellsWithoutABlockId) {
    assets.Write("StageData/77.txt",
                 "0,0,504,1\n"
                 "1,0,-1,2\n"    // no block: the cell keeps its block and state
                 "2,0,700,-1\n"  // no such block: skipped
                 "oops\n"
                 "3,0,501,0\n");
    Build();
    // State 4 is neither the file's 2 nor the empty -1, so a load that touched this cell would
    // show.
    editor->SlotAt(1, 0)->SetSlotData(4);
    // The starting fill is random, so the ids have to be noted before the load.
    int kept = IdAt(1, 0), other = IdAt(2, 0);
    save.errors.clear();
    editor->input->SetText("77");
    editor->Load();
    EXPECT_EQ(IdAt(0, 0), 504);
    EXPECT_EQ(SlotAt(0, 0), 1);
    EXPECT_EQ(IdAt(1, 0), kept);
    EXPECT_EQ(SlotAt(1, 0), 4);
    EXPECT_EQ(IdAt(2, 0), other);
    EXPECT_EQ(IdAt(3, 0), 501);
    // The file gives state 0 here, and the cell ends up with -1, the value for no state.
    EXPECT_EQ(SlotAt(3, 0), -1);
    EXPECT_TRUE(save.ErrorMentions("700"));
    EXPECT_TRUE(save.ErrorMentions("oops"));
}

TEST_F(Editor_File, AnEmptyNumberLoadsStageOneAndAMissingFileChangesNothing) {
    Build();
    editor->input->SetText("");
    editor->Load();
    // The expected board is read from the shipped table of stage one. Cells there without a
    // positive id are passed over below, since a load leaves their block as it was.
    StageGrid shipped = StageBoardFile::Parse(*eng::LoadText("StageData/stage_001"), "stage_001");
    for (int x = 0; x < PuzzleEditScene::W; ++x)
        for (int y = 0; y < PuzzleEditScene::H; ++y)
            if (shipped[x][y].blockID > 0) {
                EXPECT_EQ(IdAt(x, y), shipped[x][y].blockID) << x << "," << y;
            }

    StageGrid before = editor->Snapshot();
    std::vector<std::string> lines;
    // This sink takes lines of every level. It holds a reference to the local list, so the old
    // sink must be back before the test returns; the checks in between are EXPECT, which do not
    // leave the function early.
    eng::Log::Sink kept = eng::Log::SetSink([&](eng::LogLevel, const std::string& text) { lines.push_back(text); });
    for (const char* typed : {"4242", "12a"}) {
        editor->input->SetText(typed);
        editor->Load();
        EXPECT_TRUE(Same(editor->Snapshot(), before)) << typed;
    }
    eng::Log::SetSink(kept);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "そんなもの無いよ 4242"), lines.end());
    EXPECT_EQ(lines.size(), 2u) << "one line each";
}

}  // namespace
