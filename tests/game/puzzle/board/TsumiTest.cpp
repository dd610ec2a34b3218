#include "PuzzleFixture.h"

#include <algorithm>
#include <map>

#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleTsumi.h"

namespace {

class Puzzle_Tsumi : public PuzzleFixture {
protected:
    // A board of stones but for the rows given (bottom row last, short rows end in stones), so
    // only the blocks a case places can move.
    void StoneBoard(std::vector<std::string> rows, const std::vector<std::string>& states = {}) {
        while (rows.size() < static_cast<size_t>(PuzzleMain::H)) rows.insert(rows.begin(), "");
        for (std::string& r : rows) r.resize(static_cast<size_t>(PuzzleMain::W), '#');
        Board(rows, states);
    }
    int Check() {
        log.lines.clear();
        return PuzzleTsumi(*main).CheckTsumi();
    }
    // Block ids on the board, counted.
    std::map<int, int> Census() const {
        std::map<int, int> ids;
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) ++ids[IdAt(x, y)];
        return ids;
    }
};

TEST_F(Puzzle_Tsumi, ATapBlockIsAMoveOnAnyCellThatAllowsSwapping) {
    struct Case {
        char state;
        int expected;
    };
    // None and ice allow swapping; the rope does not, and the filler around has no move (its
    // corner move taken out).
    for (Case c : {Case{'~', 0}, Case{'i', 0}, Case{'c', 1}}) {
        SCOPED_TRACE(c.state);
        std::string states = "~~~~~~~~~";
        states[4] = c.state;
        Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"},
              {states, "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
        main->CreateBlockInSlot(5, kFillerMoveX, kFillerMoveY);
        EXPECT_EQ(Check(), c.expected);
        EXPECT_EQ(LogsWith("詰みチェック：タップブロック有り"), c.expected == 0 ? 1 : 0);
    }
}

TEST_F(Puzzle_Tsumi, EachPatternIsFoundAndLoggedWithItsDirectionAndPlace) {
    struct Case {
        std::vector<std::string> rows;
        const char* log;
    };
    const Case cases[] = {
        // Two reds, a swappable block after them, a red above that block.
        {{"~~R~~~~~~", "RR~~~~~~~"}, "詰みチェック：●●○RIGHT (1, 1)"},
        // Red, a gap, red; a red above the gap.
        {{"~R~~~~~~~", "R~R~~~~~~"}, "詰みチェック：●○●RIGHT (1, 1)"},
        // Three corners of a square and a red beside the missing one; stones keep the lines shut.
        {{"#~~~~~~~~", "R~R~~~~~~", "RR#~~~~~~"}, "詰みチェック：■RIGHT (1, 1)"},
        // Found from the other end of the line: upward from (5, 3).
        {{"~~~~~R~~~", "~~~~~R~~~", "~~~~R~~~~", "~~~~~~~~~"}, "詰みチェック：●●○DOWN (6, 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Board(c.rows);
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(LogsWith(c.log), 1);
    }
}

TEST_F(Puzzle_Tsumi, TwoNeighbouringSpecialsThatCombineAreAMove) {
    // Bombs swiped rather than tapped (their tap rule off), among stones: no colour is left.
    for (bool neighbours : {true, false}) {
        SCOPED_TRACE(neighbours ? "side by side" : "apart");
        StoneBoard({neighbours ? "**" : "*#*"});
        for (int x : {0, 1, 2})
            if (BlockBase* b = main->BlockAt(x, 0); b && b->GetBlockID() == BlockInfo::BOMB_BLOCK_ID)
                b->blockData.breakType = BreakType::Normal;
        EXPECT_EQ(Check(), neighbours ? 0 : 2);
        EXPECT_EQ(LogsWith("詰みチェック：合体RIGHT (1, 1)"), neighbours ? 1 : 0);
    }
}

TEST_F(Puzzle_Tsumi, WithoutThreeOfAColourOrAnySpaceTheBoardIsHopeless) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> states;
        const char* log;
    };
    const Case cases[] = {
        // Blocks on cell states do not count as plain blocks.
        {{"RRR", "BBB"}, {"iii", "iii"}, "詰みチェック：ブロックが足りない"},
        // Three reds, each shut in by stones: no move and nowhere to line them up.
        {{"R#R#R"}, {}, "詰みチェック：無理"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        StoneBoard(c.rows, c.states);
        EXPECT_EQ(Check(), 2);
        EXPECT_EQ(LogsWith(c.log), 1);
    }
    // The ready state ends the stage at once.
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::FAILED_FATAL);
    EXPECT_EQ(LogsWith("致命的な詰み"), 1);
}

TEST_F(Puzzle_Tsumi, SpaceForALineOrASquareMakesAShuffleWorthIt) {
    // Three reds and a free row of three cells.
    StoneBoard({"RBRBR"});
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(LogsWith("詰みチェック：3マッチシャッフル"), 1);
    // Four reds, no line of three cells, one free 2x2.
    StoneBoard({"######R##", "", "####R####", "", "", "", "", "BR", "RB"});
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(LogsWith("詰みチェック：4マッチシャッフル"), 1);
}

TEST_F(Puzzle_Tsumi, TheReadyStateShufflesUntilAMoveExistsAndLetsItFall) {
    StoneBoard({"RBRBR"});
    std::map<int, int> before = Census();
    Step();
    EXPECT_EQ(LogsWith("詰んでます！！！！！！"), 1);
    EXPECT_EQ(LogsWith("シャッフル回数 : "), 1);
    EXPECT_EQ(main->puzzleState, PuzzleState::FALL);
    EXPECT_EQ(Census(), before);
    for (int x = 5; x < PuzzleMain::W; ++x) EXPECT_EQ(IdAt(x, 0), 504);
    Settle();
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    EXPECT_EQ(main->turnLimit, 20) << "a shuffle spends no turn";
    ExpectLinksHold();
    EXPECT_EQ(PuzzleTsumi(*main).CheckTsumi(), 0);
}

TEST_F(Puzzle_Tsumi, AMoveFoundByTheLastAllowedShuffleStillPlays) {
    // One shuffle allowed: whenever it finds a move the board falls, else the stage ends.
    int fell = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        eng::GameRng().Seed(seed);
        StoneBoard({"RBRBR"});
        PuzzleTsumi tsumi(*main);
        tsumi.maxShuffles = 1;
        tsumi.TsumiProcess();
        bool hasMove = PuzzleTsumi(*main).CheckTsumi() == 0;
        EXPECT_EQ(main->puzzleState, hasMove ? PuzzleState::FALL : PuzzleState::FAILED_FATAL);
        fell += hasMove;
    }
    EXPECT_GT(fell, 0);
}

TEST_F(Puzzle_Tsumi, AShuffleThatNeverHelpsEndsAsAFatalDeadlockAfterItsLimit) {
    // The only free line holds three cells: reds can fill it but never be moved into it.
    StoneBoard({"########R", "", "", "", "R", "", "", "", "BYR"});
    EXPECT_EQ(Check(), 1);
    log.lines.clear();
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::FAILED_FATAL);
    // The ready state's test, then one after each shuffle.
    EXPECT_EQ(LogsWith("詰みチェック：3マッチシャッフル"), 1 + PuzzleTsumi::kMaxShuffles);
    EXPECT_EQ(LogsWith("シャッフル回数"), 0);
}

TEST_F(Puzzle_Tsumi, TheShuffleRearrangesPlainBlocksOnlyAndFillsOnlyCellsABlockCanStandIn) {
    // Empty cells: two plain ones and one whose state holds nothing (no fall); a red on ice and
    // a stone stay where they are.
    Board({"R.B~.~.~#", "~~~~~~~~~"}, {"i~~~~~f~~", "~~~~~~~~~"});
    std::map<int, int> before = Census();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        PuzzleTsumi(*main).BlockShuffle();
        EXPECT_EQ(Census(), before);
        EXPECT_EQ(IdAt(0, 1), 1);
        EXPECT_EQ(IdAt(8, 1), 504);
        EXPECT_EQ(IdAt(6, 1), -1);
        ExpectLinksHold();
    }
    // The plain empty cells do take blocks.
    bool filled = false;
    for (int i = 0; i < 20 && !filled; ++i) {
        PuzzleTsumi(*main).BlockShuffle();
        filled = IdAt(1, 1) != -1 || IdAt(4, 1) != -1;
    }
    EXPECT_TRUE(filled);
}

}  // namespace
