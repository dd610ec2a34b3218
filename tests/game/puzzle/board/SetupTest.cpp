/*
 * Follows a stage from its tables and board file to a playable board. The file's text is parsed
 * into a grid of block and slot ids, the stage row supplies the turn limit and the generation
 * weights, and SetupBoard fills the cells, lists the help-item targets and pads away matches that
 * exist at the start. The weights have to be in place before SetupBoard, because random cells and
 * padding draw from them. Some tests call these steps one by one on the fixture's board; others
 * run the PuzzleStart routine on a fresh one, frame by frame.
 */
#include "PuzzleFixture.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace {

class Puzzle_Setup : public PuzzleFixture {
protected:
    // A second, empty board in the same world, for the set-up routine.
    PuzzleMain* FreshBoard() {
        PuzzleMain* fresh = BuildPuzzleBoard(world, nullptr);
        // The fresh board reports into the fixture's own lists, so its turn texts and event
        // triggers are read like those of main.
        fresh->ui.setTurnText = [this](int t, bool a) { turnTexts.emplace_back(t, a); };
        fresh->stageEventController.checkTrigger = [this](int t) { triggers.push_back(t); };
        return fresh;
    }
    // The shipped tables instead of the test ones.
    static void UseShippedTables() {
        // No load call follows; the lookups made after the release find the shipped rows. Release
        // first and take row pointers from GetData afterwards, as the tests here do.
        Block::Release();
        SlotData::Release();
        StageGenerate::Release();
        Stage::Release();
    }
    // The key must name a loaded row, since the result is dereferenced unchecked. The percent
    // ranges are derived from generateData, so they have to be rebuilt whenever it changes.
    void UseGeneration(const std::string& key) {
        main->generateData = *StageGenerate::GetBlockData(key);
        main->CreateGeneratePercent();
    }
};

TEST_F(Puzzle_Setup, TheBoardFileKeepsTheLaterLineAndSkipsBrokenOnes) {
    const char* text =
        "0,0,1,-1\n"
        "0,0,2,-1\n"
        " 3 , 4 ,1, -1\r\n"
        "9,0,1,-1\n"
        "a,b\n"
        "1,1,-1,-1\n"
        "\n"
        "1,2,3\n"
        "4,4,1001,2,extra\n"
        "2,-1,1,1\n";
    StageGrid grid = StageBoardFile::Parse(text, "StageData/test");
    // The grid is indexed by x first, then y. The casts would turn a negative coordinate into a
    // huge index, so pass cells on the board only.
    auto at = [&](int x, int y) { return grid[static_cast<size_t>(x)][static_cast<size_t>(y)]; };
    EXPECT_EQ(at(0, 0).blockID, 2);
    EXPECT_EQ(at(3, 4).blockID, 1);
    EXPECT_EQ(at(3, 4).slotID, -1);
    EXPECT_EQ(at(1, 1).blockID, -1);
    EXPECT_EQ(at(4, 4).blockID, 1001);
    EXPECT_EQ(at(4, 4).slotID, 2);
    // Unnamed cells are (0, 0).
    EXPECT_EQ(at(5, 5).blockID, 0);
    EXPECT_EQ(at(5, 5).slotID, 0);
    EXPECT_EQ(log.ErrorsWith("StageData/test:4:"), 1);
    EXPECT_EQ(log.ErrorsWith("StageData/test:5:"), 1);
    EXPECT_EQ(log.ErrorsWith("StageData/test:8:"), 1);
    EXPECT_EQ(log.ErrorsWith("StageData/test:10:"), 1);
    // The total proves that the blank line and the surplus field were passed over without an
    // error.
    EXPECT_EQ(log.Errors().size(), 4u);
}

TEST_F(Puzzle_Setup, CellsStartAsTheFileSaysAndNormalBlocksOnPlainCellsTakeHelpItems) {
    UseGeneration("gen_4colors");
    StageGrid grid{};
    auto set = [&](int x, int y, int id, int slot) {
        grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = {id, slot};
    };
    set(0, 0, 1, -1);
    set(1, 0, 2, kIceID);
    set(2, 0, 1001, -1);
    set(3, 0, 777, -1);
    set(4, 0, 10, -1);
    set(5, 0, -1, -1);
    set(6, 0, 1000, kIceID);
    set(7, 0, 1500, -1);
    set(8, 8, 2, -1);
    // Of the ids set above, 1001 draws a block from the generation row, 1000 and 1500 leave the
    // cell empty, and 777 is unknown, so it is logged and left empty. A cell the grid does not
    // name, such as (0, 1), stays empty too.
    main->SetupBoard(grid);
    EXPECT_EQ(IdAt(0, 0), 1);
    EXPECT_EQ(IdAt(1, 0), 2);
    EXPECT_GE(IdAt(2, 0), 1);
    EXPECT_LE(IdAt(2, 0), 4);
    EXPECT_EQ(IdAt(3, 0), -1);
    EXPECT_EQ(log.ErrorsWith("names block 777"), 1);
    EXPECT_EQ(IdAt(4, 0), 10);
    EXPECT_EQ(IdAt(5, 0), -1);
    EXPECT_EQ(IdAt(6, 0), -1);
    EXPECT_EQ(SlotIdAt(6, 0), kIceID);
    EXPECT_EQ(IdAt(7, 0), -1);
    EXPECT_EQ(IdAt(0, 1), -1);
    // The drawn block at (2, 0) counts as a normal one. Block 2 at (1, 0) is left out because of
    // its ice, and 10 at (4, 0) because it is a special. The list runs by rising x.
    EXPECT_EQ(main->helpItemTarget, (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {8, 8}}));
    // New blocks enter at the top row, y 8; the cell just below does not create any.
    EXPECT_TRUE(main->SlotAt(3, 8)->isBlockCreate);
    EXPECT_FALSE(main->SlotAt(3, 7)->isBlockCreate);
    // LOADING, then READY with the events of turn 0 (no help items chosen) after the help-item
    // step's wait.
    EXPECT_EQ(main->puzzleState, PuzzleState::LOADING);
    EXPECT_TRUE(triggers.empty());
    StepUntil([&] { return main->puzzleState != PuzzleState::LOADING; }, 120);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    EXPECT_EQ(triggers, (std::vector<int>{0}));
    ExpectLinksHold();
}

TEST_F(Puzzle_Setup, AStartBoardMatchIsReplacedAndTheTargetsKeepTheirPlaces) {
    UseGeneration("gen_4colors");
    StageGrid grid = Grid({"RRR~~~~~~"});
    main->SetupBoard(grid);
    EXPECT_TRUE(main->FindMatchAll().empty());
    // Any of the three may keep its red, as long as they are not all red together.
    EXPECT_FALSE(IdAt(0, 0) == 1 && IdAt(1, 0) == 1 && IdAt(2, 0) == 1);
    ASSERT_GE(main->helpItemTarget.size(), 3u);
    // Targets are coordinates, not blocks, so replacing the red at (0, 0) leaves the entry valid.
    EXPECT_EQ(main->helpItemTarget[0], (std::pair<int, int>{0, 0}));
    ExpectLinksHold();
}

TEST_F(Puzzle_Setup, PaddingThatCannotSucceedStopsAfterItsBound) {
    UseGeneration("gen_red");
    main->SetupBoard(Grid({"RRR~~~~~~"}));
    // The row offers nothing that could break up the three reds, so the passes have to be bounded
    // or the set-up would never return.
    EXPECT_EQ(log.ErrorsWith("still matches after 1000 passes"), 1);
    EXPECT_EQ(main->puzzleState, PuzzleState::LOADING) << "the set-up still ends";
}

TEST_F(Puzzle_Setup, PaddingRecoloursWhatTheDrawsLeaveWhenItCan) {
    // Two colours at 100 and 0: the draws always give red, the recolouring finds blue.
    main->generateData = GenerateData{"red_then_blue", {1, 2}, {100, 0}};
    // The ranges become 0 to 100 and 100 to 100. The first range that holds a draw wins and its
    // upper end counts, so even a draw of 100 gives red.
    main->CreateGeneratePercent();
    main->SetupBoard(Grid({"RRR~~~~~~"}));
    // The passes run out and are logged once; the match is gone afterwards because the recolouring
    // takes a listed colour without regard to its weight.
    EXPECT_EQ(log.ErrorsWith("still matches after"), 1);
    EXPECT_TRUE(main->FindMatchAll().empty());
}

TEST_F(Puzzle_Setup, GeneratedIdsFollowTheCumulativeWeights) {
    struct Case {
        std::vector<int> weights;
        int r;
        int expected;
    };
    // Draws run from 0 to 100 and each range includes its upper end. Weights 30 and 30 give 0 to
    // 30 and 30 to 60: draw 30 takes the first entry, 31 the second, and 80 lies past both and
    // falls to the last.
    const Case cases[] = {
        {{50, 50}, 0, 1},
        {{50, 50}, 50, 1},
        {{50, 50}, 51, 2},
        {{50, 50}, 100, 2},
        // A first entry of weight 0 still wins the draw 0.
        {{0, 100}, 0, 1},
        {{0, 100}, 1, 2},
        // Weights short of 100: draws past the last range take the last entry.
        {{30, 30}, 30, 1},
        {{30, 30}, 31, 2},
        {{30, 30}, 80, 2},
    };
    for (const Case& c : cases) {
        main->generateData = GenerateData{"test", {1, 2}, c.weights};
        main->CreateGeneratePercent();
        EXPECT_EQ(main->GenerateBlockFrom(c.r), c.expected) << c.weights[0] << "/" << c.weights[1] << " r " << c.r;
    }
    main->generateData = GenerateData{"test", {1, 2}, {50, 50}};
    main->CreateGeneratePercent();
    // Neighbouring ranges share their border, so the search order decides that 50 belongs to the
    // first.
    EXPECT_EQ(main->generatePercent, (std::vector<std::pair<int64_t, int64_t>>{{0, 50}, {50, 100}}));
}

TEST_F(Puzzle_Setup, AStageWithoutAGenerationRowUsesThePlainColours) {
    StageData row;
    row.stageID = 3;
    row.turnLimit = 10;
    row.generateDataKey = "no_such_row";
    // SetStageRow also builds the percent ranges, for the fallback colours too, so GenerateBlock
    // can be called straight after it.
    main->SetStageRow(row, 3, 3);
    EXPECT_EQ(log.ErrorsWith("no generation row \"no_such_row\""), 1);
    EXPECT_EQ(main->generateData.list, (std::vector<int>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 50; ++i) {
        int id = main->GenerateBlock();
        EXPECT_TRUE(id >= 1 && id <= 5) << id;
    }
    // Exactly 10 turns: the warning shows as the board loads.
    EXPECT_EQ(turnTexts, (std::vector<std::pair<int, bool>>{{10, true}}));
}

TEST_F(Puzzle_Setup, BadGenerationRowsAreRefusedAndBadTurnLimitsLogged) {
    // The first row's weights add up to 4294967294, more than a signed 32-bit sum can hold. The
    // second row's add up to 100, so a check of the total alone would let -5 through.
    StageGenerate::LoadFromCsv(
        "key,list,perList\n"
        "near_the_limit,1;2,2147483647;2147483647\n"
        "negative,1;2,-5;105\n"
        "fine,1;2,50;50\n");
    struct Case {
        const char* key;
        int turns;
        const char* logged;
    };
    const Case cases[] = {
        {"near_the_limit", 20, "has a weight of 2147483647"},
        {"negative", 20, "has a weight of -5"},
        {"fine", 0, "turn limit of 0"},
        {"fine", -3, "turn limit of -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Cleared for each case, so that the count of 1 belongs to this row.
        log.lines.clear();
        StageData row;
        row.stageID = 3;
        row.turnLimit = c.turns;
        row.generateDataKey = c.key;
        main->SetStageRow(row, 3, 3);
        EXPECT_EQ(log.ErrorsWith(c.logged), 1);
        // A bad weight throws out the whole row in favour of the five plain colours. A bad turn
        // limit is logged but costs the row nothing.
        const bool refused = std::string(c.key) != "fine";
        const std::vector<int> expected = refused ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 2};
        EXPECT_EQ(main->generateData.list, expected);
        for (int i = 0; i < 20; ++i) {
            int id = main->GenerateBlock();
            EXPECT_TRUE(id >= 1 && id <= 5) << id;
        }
        EXPECT_EQ(main->turnLimit, c.turns) << "the row is played as it stands";
    }
}

TEST_F(Puzzle_Setup, ANormalStartBoardIsFreedOfMatchesByThePaddingPassesAlone) {
    UseShippedTables();
    PuzzleMain* fresh = FreshBoard();
    // Makes all the cells at once, where PuzzleStart takes a frame for each. Once is enough: the
    // loop below empties the board and keeps its cells.
    fresh->CreateAllSlots();
    // Stage 6: every cell drawn from its generation row.
    const StageData* row = Stage::GetData(6);
    ASSERT_NE(row, nullptr);
    std::optional<std::string> text = eng::LoadText(Config::STAGE_DATA_PATH + row->puzzleDataFile);
    ASSERT_TRUE(text.has_value());
    StageGrid grid = StageBoardFile::Parse(*text, row->puzzleDataFile);
    int most = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gives a repeatable board. Seeding comes before SetupBoard, which makes the
        // random draws, and the stage row is set in between to supply the weights.
        eng::GameRng().Seed(seed);
        fresh->ClearBoard();
        fresh->SetStageRow(*row, 6, 6);
        fresh->SetupBoard(grid);
        EXPECT_TRUE(fresh->FindMatchAll().empty());
        EXPECT_GE(fresh->paddingPasses, 1) << "a board of random cells starts with matches";
        // Keeps the highest pass count over the twelve seeds, since a single board may need just
        // one.
        most = std::max(most, fresh->paddingPasses);
    }
    // Some boards need more than one pass; none is left to the recolouring fallback.
    EXPECT_GE(most, 2);
    EXPECT_EQ(log.ErrorsWith("recolouring"), 0);
}

TEST_F(Puzzle_Setup, TheStartBuildsOneCellAFrameThenTheShippedBoard) {
    UseShippedTables();
    PuzzleMain* fresh = FreshBoard();
    fresh->playStageID = 1;
    fresh->StartRoutine(fresh->PuzzleStart());
    // Nine by nine cells take 81 frames: after 80 the board is still unfinished, and the next step
    // completes it.
    Step(80);
    EXPECT_FALSE(fresh->isInitialized);
    Step();
    EXPECT_TRUE(fresh->isInitialized);
    EXPECT_EQ(fresh->puzzleState, PuzzleState::LOADING);
    for (int i = 0; i < 120 && fresh->puzzleState == PuzzleState::LOADING; ++i) Step();
    EXPECT_EQ(fresh->stageID, 1);
    EXPECT_EQ(fresh->victoryChecker.stageID, 1);
    EXPECT_FALSE(fresh->victoryChecker.goals.empty());
    EXPECT_EQ(fresh->turnLimit, Stage::GetData(1)->turnLimit);
    EXPECT_EQ(fresh->generateData.key, Stage::GetData(1)->generateDataKey);
    EXPECT_EQ(fresh->puzzleState, PuzzleState::READY);
    // The first line of stage_001 is "0,0,1,-1".
    ASSERT_NE(fresh->BlockAt(0, 0), nullptr);
    EXPECT_EQ(fresh->BlockAt(0, 0)->GetBlockID(), 1);
    // The shipped board for this stage leaves no cell empty.
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) EXPECT_NE(fresh->BlockAt(x, y), nullptr) << x << "," << y;
    EXPECT_TRUE(fresh->FindMatchAll().empty());
}

TEST_F(Puzzle_Setup, AMissingBoardFileStopsTheSetUpWithAnEmptyBoard) {
    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n"
        "7,AREA_01,no_such_board,gen_4colors,20,6000,,bg_shrine,chara_kao,Stage_7,\n");
    PuzzleMain* fresh = FreshBoard();
    fresh->playStageID = 7;
    fresh->StartRoutine(fresh->PuzzleStart());
    // More than the 81 frames the cells need, so the routine has reached the missing file by then.
    Step(90);
    EXPECT_EQ(LogsWith("そんなもの無いよ 7"), 1);
    // The screen sees the empty board and takes the player home (Puzzle_Scene).
    EXPECT_NE(fresh->puzzleState, PuzzleState::LOADING);
    EXPECT_EQ(fresh->BlockAt(0, 0), nullptr);
    EXPECT_TRUE(triggers.empty());
}

TEST_F(Puzzle_Setup, TheDebugSwitchTakesTheDebugRowAndTheFileNamedByTheStage) {
    UseShippedTables();
    UserData::debugFrag = true;
    main->playStageID = 12;
    int eventStage = 0;
    main->stageEventController.setData = [&](int id) { eventStage = id; };
    // The missing file is reported by an empty result, yet the row's data has been applied by
    // then, as the checks below show.
    EXPECT_FALSE(main->LoadStageData().has_value()) << "no file is called StageData/12";
    EXPECT_EQ(LogsWith("そんなもの無いよ 12"), 1);
    // Three ids are in play under the switch: the board keeps the chosen 12, the turn limit and
    // the goals come from row 99999, and the events are those of stage 1.
    EXPECT_EQ(main->stageID, 12);
    EXPECT_EQ(main->turnLimit, Stage::GetData(99999)->turnLimit);
    EXPECT_EQ(main->victoryChecker.stageID, 99999);
    EXPECT_EQ(eventStage, 1);
}

}  // namespace
