/*
 * Plays whole stages and small hand-made boards through HeadlessBoard and checks how they end. A
 * game is a loop: Setup prepares the board, Moves lists what can be played, and Apply plays one
 * move, after which the board is ready for the next or the stage has ended. Snapshot and Restore
 * let a test try a move and take it back, which the greedy player and the replay checks depend on.
 * The parameterised cases build a grid from text, replace the goals, optionally act, and then
 * check one rule.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "platform/Random.h"
#include "puzzle/board/HeadlessBoard.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "ui/Graphic.h"

namespace {

// The shipped tables and stage files, played by the headless board alone.
class Puzzle_Headless : public ::testing::Test {
protected:
    // Reset before and after, so a test neither inherits run state from an earlier one nor leaves
    // its own behind.
    void SetUp() override { RunState::Reset(); }
    void TearDown() override { RunState::Reset(); }

    // Goals still to clear, summed over the goals.
    static int Remaining(const HeadlessBoard& b) {
        int n = 0;
        // A goal already cleared adds nothing, whatever its count says, so 0 means that no goal
        // has anything left.
        for (const VictoryGoal& g : b.Goals()) n += g.IsClear() ? 0 : g.count;
        return n;
    }
    // Plays `pick` until the stage ends; the moves played.
    static int Play(HeadlessBoard& b, const std::function<Move(const std::vector<Move>&)>& pick, int cap = 200) {
        int played = 0;
        // The cap keeps a stage that never ends from hanging the test; callers then notice through
        // HasEnded or the state.
        while (!b.HasEnded() && played < cap) {
            const std::vector<Move>& moves = b.Moves();
            // A stage that has not ended must offer a move. Stopping here also keeps `pick` from
            // indexing an empty list.
            if (moves.empty()) {
                ADD_FAILURE() << "a still board without a move, state " << ToString(b.State());
                break;
            }
            EXPECT_TRUE(b.Apply(pick(moves)));
            ++played;
        }
        return played;
    }
    // Tries every move from a copy of the board and plays the one that leaves the fewest goals
    // (`best`) or the most (worst), the higher (lower) score breaking ties.
    static Move Greedy(HeadlessBoard& b, const std::vector<Move>& moves, bool best) {
        BoardSnapshot here;
        EXPECT_TRUE(b.Snapshot(here));
        // Play passes in the list it got from the board, and the loop below changes that board
        // again and again, so the choices are copied first.
        const std::vector<Move> options = moves;
        Move chosen = options.front();
        long chosenValue = 0;
        for (size_t i = 0; i < options.size(); ++i) {
            b.Apply(options[i]);
            // One goal outweighs any score below a million: 2 left with 5000 points gives
            // -1995000, which beats 3 left with 900000 points at -2100000. Clearing the stage adds
            // enough to top both.
            long value = -static_cast<long>(Remaining(b)) * 1000000 + b.Score();
            if (b.IsCleared()) value += 1000000000L;
            // Turning the sign makes the same search find the worst move, and the clear bonus then
            // becomes the strongest reason to avoid a move.
            if (!best) value = -value;
            // The first option is taken unconditionally, because values are often negative and
            // would lose against the starting 0. Equal values keep the earlier move.
            if (i == 0 || value > chosenValue) {
                chosen = options[i];
                chosenValue = value;
            }
            // Every option has to start from the same position. The last restore also hands the
            // board back to Play unchanged, so that the chosen move is still valid there.
            EXPECT_TRUE(b.Restore(here));
        }
        return chosen;
    }

    // Collects what is logged, so that a test can count the errors it provokes on purpose.
    CapturedLog log;
};

TEST_F(Puzzle_Headless, PlaysStagesOneTwentyAndThirtyToAnEndWithoutAScreen) {
    for (int stage : {1, 20, 30}) {
        SCOPED_TRACE(stage);
        HeadlessBoard board;
        ASSERT_TRUE(board.Setup(stage, 7));
        EXPECT_EQ(board.TurnsLeft(), Stage::GetData(stage)->turnLimit);
        EXPECT_FALSE(board.Goals().empty());
        // Random choices with a fixed seed per stage, so a failing game can be played again move
        // for move. The index relies on Range leaving out its upper bound.
        eng::GameRandom policy(static_cast<uint64_t>(stage));
        int played =
            Play(board, [&](const std::vector<Move>& m) { return m[policy.Range(0, static_cast<int>(m.size()))]; });
        EXPECT_TRUE(board.HasEnded());
        EXPECT_GT(played, 0);
        EXPECT_GT(board.Score(), 0);
        EXPECT_TRUE(board.Moves().empty()) << "an ended stage takes no move";
        // No screen, nothing to draw and no sound in its world.
        EXPECT_TRUE(board.world().FindAll<eng::Graphic>(true).empty());
        // Checked after many calls into the board: none of them may leave its world behind as the
        // current one.
        EXPECT_EQ(eng::World::Current(), nullptr) << "the board's world is its own, only while it runs";
    }
}

TEST_F(Puzzle_Headless, AGreedyPlayerClearsTheFirstStageAndTheClearBonusIsCounted) {
    HeadlessBoard board;
    ASSERT_TRUE(board.Setup(1, 11));
    int played = Play(board, [&](const std::vector<Move>& m) { return Greedy(board, m, true); });
    ASSERT_TRUE(board.IsCleared());
    EXPECT_EQ(Remaining(board), 0);
    // Every turn left became a bonus rocket worth 300.
    EXPECT_EQ(board.TurnsLeft(), 0);
    // At least one turn must be left over, or the bonus check below would compare the score with 0
    // and prove nothing.
    EXPECT_LT(played, Stage::GetData(1)->turnLimit);
    // A lower bound, since the blocks broken on the way score too. With 5 turns left the bonus
    // alone is 1500.
    EXPECT_GE(board.Score(), (Stage::GetData(1)->turnLimit - played) * PuzzleBonusBlocks::kClearBonusScore);
    EXPECT_GE(board.Stars(), 1);
}

TEST_F(Puzzle_Headless, TheWorstPlayerRunsOutOfTurnsAndAContinueGivesFiveMore) {
    HeadlessBoard board;
    ASSERT_TRUE(board.Setup(20, 3));
    // The board is freshly set up and still has turns, so the request must be refused; the same
    // call succeeds once the state is FAILED.
    EXPECT_FALSE(board.Continue(1)) << "only a stage out of turns continues";
    Play(board, [&](const std::vector<Move>& m) { return Greedy(board, m, false); });
    ASSERT_EQ(board.State(), PuzzleState::FAILED);
    EXPECT_EQ(board.TurnsLeft(), 0);
    EXPECT_GT(Remaining(board), 0);

    ASSERT_TRUE(board.Continue(1));
    EXPECT_TRUE(board.IsStill());
    // The turns were at 0, so the count now equals the added turns exactly. Playing on then shows
    // that the stage can end a second time.
    EXPECT_EQ(board.TurnsLeft(), Config::RETURN_GAME_ADD_TURN);
    Play(board, [](const std::vector<Move>& m) { return m.front(); });
    EXPECT_TRUE(board.HasEnded());
}

TEST_F(Puzzle_Headless, InstantBoardsPlayTheSameGameAsBoardsThatPlayEveryFrame) {
    struct Outcome {
        PuzzleState state;
        int score, stars, turns, moves;
        int64_t frames;
    };
    // Both runs share stage, seed and way of choosing, so the option is the one thing that
    // differs. A rule that depended on how long motion takes would make the outcomes drift apart.
    auto play = [&](bool instant) {
        HeadlessBoard board(HeadlessBoard::Options{instant});
        EXPECT_TRUE(board.Setup(30, 5));
        // Always the last move listed: the same choice at the same position.
        int moves = Play(board, [](const std::vector<Move>& m) { return m.back(); });
        return Outcome{board.State(), board.Score(), board.Stars(), board.TurnsLeft(), moves, board.Frames()};
    };
    Outcome instant = play(true);
    Outcome played = play(false);
    EXPECT_EQ(instant.state, played.state);
    EXPECT_EQ(instant.score, played.score);
    EXPECT_EQ(instant.stars, played.stars);
    EXPECT_EQ(instant.turns, played.turns);
    EXPECT_EQ(instant.moves, played.moves);
    // A ratio and not an exact count: 100 instant frames would need more than 400 frames in the
    // other run.
    EXPECT_LT(instant.frames * 4, played.frames) << "instant motion and waits take far fewer frames";
}

TEST_F(Puzzle_Headless, ASnapshotPutsTheBoardBackAndTheSameMovePlaysTheSame) {
    HeadlessBoard board;
    ASSERT_TRUE(board.Setup(20, 9));
    // One move is played first, so the snapshot is taken in mid-game and not from a fresh setup.
    board.Apply(board.Moves().front());
    BoardSnapshot before;
    ASSERT_TRUE(board.Snapshot(before));
    // Held by value, because the same move is played twice and the board changes in between.
    const Move move = board.Moves().back();

    board.Apply(move);
    BoardSnapshot after;
    ASSERT_TRUE(board.Snapshot(after));
    ASSERT_TRUE(board.Restore(before));
    // A second snapshot right after the restore compares what the board really holds with what was
    // saved, cell by cell.
    BoardSnapshot again;
    ASSERT_TRUE(board.Snapshot(again));
    for (int i = 0; i < BoardSnapshot::kCells; ++i) {
        EXPECT_EQ(again.cells[static_cast<size_t>(i)].blockID, before.cells[static_cast<size_t>(i)].blockID) << i;
        EXPECT_EQ(again.cells[static_cast<size_t>(i)].hitPoint, before.cells[static_cast<size_t>(i)].hitPoint) << i;
        EXPECT_EQ(again.cells[static_cast<size_t>(i)].slotID, before.cells[static_cast<size_t>(i)].slotID) << i;
    }
    EXPECT_EQ(again.bossList, before.bossList);
    EXPECT_EQ(board.TurnsLeft(), before.turnLimit);
    EXPECT_EQ(board.Score(), before.score);

    // The replay can match `after` only if the refill brings the same blocks again, so the
    // snapshot has to carry whatever decides them, not just the cells.
    board.Apply(move);
    BoardSnapshot replayed;
    ASSERT_TRUE(board.Snapshot(replayed));
    for (int i = 0; i < BoardSnapshot::kCells; ++i)
        EXPECT_EQ(replayed.cells[static_cast<size_t>(i)].blockID, after.cells[static_cast<size_t>(i)].blockID) << i;
    EXPECT_EQ(replayed.score, after.score);
    EXPECT_EQ(replayed.turnLimit, after.turnLimit);
    EXPECT_EQ(board.Snapshot(replayed) && board.Restore(replayed), true);
    // Another stage's copy does not fit.
    HeadlessBoard other;
    ASSERT_TRUE(other.Setup(1, 9));
    // The copy comes from stage 20 and this board plays stage 1. The refusal must also log exactly
    // one error.
    EXPECT_FALSE(other.Restore(before));
    EXPECT_EQ(log.ErrorsWith("does not fit"), 1);
}

TEST_F(Puzzle_Headless, EveryListedMoveSpendsATurnAndAFutileSwapDoesNot) {
    HeadlessBoard board;
    ASSERT_TRUE(board.Setup(30, 4));
    BoardSnapshot here;
    ASSERT_TRUE(board.Snapshot(here));
    // A copy, since each round below applies a move and restores the board while the loop is still
    // walking the list.
    const std::vector<Move> moves = board.Moves();
    ASSERT_FALSE(moves.empty());
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y) + " " +
                     std::to_string(static_cast<int>(m.direction)));
        ASSERT_TRUE(board.Apply(m));
        // A move that ends the stage may leave another number of turns, as the clear bonus uses up
        // the rest, so an ended stage is accepted as well.
        EXPECT_TRUE(board.TurnsLeft() == here.turnLimit - 1 || board.HasEnded());
        ASSERT_TRUE(board.Restore(here));
    }
    // A swap of two neighbours the list leaves out goes back and costs nothing.
    for (int x = 0; x + 1 < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            Move m = Move::Swap(x, y, Direction::RIGHT);
            // Passes over swaps that are listed and pairs where a cell holds no block, so what
            // remains is a swap of two real blocks that leads to nothing.
            if (std::find(moves.begin(), moves.end(), m) != moves.end() || board.BlockID(x, y) < 0 ||
                board.BlockID(x + 1, y) < 0)
                continue;
            // Apply still accepts such a swap and returns true; the turn count and the block back
            // in its cell show that it had no effect.
            ASSERT_TRUE(board.Apply(m));
            EXPECT_EQ(board.TurnsLeft(), here.turnLimit);
            EXPECT_EQ(board.BlockID(x, y), here.cells[static_cast<size_t>(BoardSnapshot::CellIndex(x, y))].blockID);
            // One futile swap is enough. Reaching the failure below means that the board offered
            // none, so the rule went untested.
            return;
        }
    ADD_FAILURE() << "no futile swap found";
}

TEST_F(Puzzle_Headless, TheEditorsFillDrawsEveryRandomCellWithoutAMatch) {
    StageGrid grid{};
    // Each cell asks for a random block with id 1001, and a fixed stone goes in the middle to show
    // that the fill leaves given blocks alone.
    for (auto& column : grid)
        for (StageCell& c : column) c = {1001, -1};
    grid[4][4] = {504, -1};
    StageData row;
    row.stageID = 1;
    row.generateDataKey = "gen_4colors";
    row.turnLimit = 20;
    row.starBorder = 6000;
    // Several seeds, because a single draw could be free of matches by luck.
    for (uint64_t seed : {1u, 2u, 3u}) {
        HeadlessBoard board;
        ASSERT_TRUE(board.Setup(grid, row, seed));
        EXPECT_TRUE(board.main().FindMatchAll().empty());
        EXPECT_EQ(board.BlockID(4, 4), 504);
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                if (x != 4 || y != 4) {
                    // The marker id 1001 must be gone from every cell, replaced by one of the ids
                    // 1 to 4.
                    EXPECT_TRUE(board.BlockID(x, y) >= 1 && board.BlockID(x, y) <= 4) << x << "," << y;
                }
    }
}

// Each rule the board holds, seen working on a board without a screen: a rule object left out
// (or put back behind an empty slot) fails its row.
struct RuleCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* rule;
    // Board rows, top first, in shipped ids: R B Y G 1..4, ~ filler (purple, green, orange
    // stripes: no line, no move), # stone, S jelly, | vertical rocket, K boss 800, . empty.
    std::vector<std::string> rows;
    // May be null; the check then judges what Setup alone has left.
    std::function<void(HeadlessBoard&)> act;
    std::function<void(HeadlessBoard&)> check;
};

// Found by the test library through the namespace of RuleCase, so failures show the rule's name
// instead of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule; }

class Puzzle_HeadlessRules : public Puzzle_Headless, public ::testing::WithParamInterface<RuleCase> {
protected:
    static StageGrid Grid(const std::vector<std::string>& rows) {
        StageGrid grid{};
        const int count = static_cast<int>(rows.size());
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) {
                int line = count - 1 - y;
                char s = line >= 0 && static_cast<size_t>(x) < rows[static_cast<size_t>(line)].size()
                             ? rows[static_cast<size_t>(line)][static_cast<size_t>(x)]
                             : '~';
                int id = 0;
                switch (s) {
                    case 'R': id = 1; break;
                    case 'B': id = 2; break;
                    case 'Y': id = 3; break;
                    case 'G': id = 4; break;
                    case '#': id = 504; break;
                    case 'S': id = 301; break;
                    case '|': id = 12; break;
                    case 'K': id = 800; break;
                    case '.': id = 1000; break;
                    // Neighbours along a row or column get different ids: (0, 0) is 5, (1, 0) is
                    // 4, (2, 0) is 6, then it repeats. Id 4 is also what 'G' gives, so a G beside
                    // filler can meet its own colour.
                    default: id = std::array<int, 3>{5, 4, 6}[static_cast<size_t>((x + y) % 3)]; break;
                }
                grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = {id, -1};
            }
        return grid;
    }
};

TEST_P(Puzzle_HeadlessRules, RunsOnTheBoardAlone) {
    const RuleCase& c = GetParam();
    StageData row;
    row.stageID = 1;
    row.generateDataKey = "gen_4colors";
    row.turnLimit = 20;
    row.starBorder = 1000;
    HeadlessBoard board;
    board.Setup(Grid(c.rows), row, 21);
    // The goals of each case are its own.
    board.main().victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 3, 99, false}};
    if (c.act) c.act(board);
    c.check(board);
}

// A red line of three by swiping (2, 1) down.
const std::vector<std::string> kRedLine{"~~R~", "RRB~"};

INSTANTIATE_TEST_SUITE_P(
    EachRule, Puzzle_HeadlessRules,
    ::testing::Values(RuleCase{"TheGoalsClearTheStage", kRedLine,
                               [](HeadlessBoard& b) {
                                   // Exactly the three reds of the line, so this one swap is
                                   // enough to clear the stage.
                                   b.main().victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, 3, false}};
                                   b.Apply(Move::Swap(2, 1, Direction::DOWN));
                               },
                               [](HeadlessBoard& b) { EXPECT_TRUE(b.IsCleared()); }},
                      RuleCase{"TheDeadlockTestEndsAHopelessBoard",
                               {"#########", "#########", "#########", "#########", "#########", "#########",
                                "#########", "#########", "RB#######"},
                               nullptr,
                               [](HeadlessBoard& b) { EXPECT_EQ(b.State(), PuzzleState::FAILED_FATAL); }},
                      RuleCase{"TheShuffleGivesABoardWithoutAMoveOne",
                               {"#########", "#########", "#########", "#########", "#########", "#########",
                                "#########", "#########", "RBRBR####"},
                               nullptr,
                               [](HeadlessBoard& b) {
                                   // Three reds are enough for a move: the order RRBRB, for
                                   // example, becomes RRRBB with one swap. The stones leave these
                                   // five cells as the only ones to shuffle.
                                   ASSERT_TRUE(b.IsStill());
                                   EXPECT_FALSE(b.Moves().empty());
                                   EXPECT_EQ(b.TurnsLeft(), 20) << "a shuffle spends no turn";
                               }},
                      RuleCase{"TheSpreadingBlocksGrowAtTheTurnEnd",
                               {"S#~~", "~~R~", "RRB~"},
                               [](HeadlessBoard& b) { b.Apply(Move::Swap(2, 1, Direction::DOWN)); },
                               [](HeadlessBoard& b) {
                                   int jellies = 0;
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y) jellies += b.BlockID(x, y) == 301;
                                   // The board starts with one jelly at (0, 2), away from the red
                                   // line at y 0, so a single spread makes it two.
                                   EXPECT_EQ(jellies, 2);
                               }},
                      RuleCase{"AHurtBossActsOnceTheCascadeIsOver",
                               {"~~RKK~~~~", "RRBKK~~~~"},
                               [](HeadlessBoard& b) { b.Apply(Move::Swap(2, 1, Direction::DOWN)); },
                               [](HeadlessBoard& b) {
                                   int bossCells = 0, lowestX = PuzzleMain::W;
                                   std::vector<int> hitPoints;
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y)
                                           if (b.BlockID(x, y) == 800) {
                                               ++bossCells;
                                               // Starts at the board's width, so the first boss
                                               // cell found always replaces it.
                                               lowestX = std::min(lowestX, x);
                                               hitPoints.push_back(b.main().BlockAt(x, y)->blockHitPoint);
                                           }
                                   EXPECT_EQ(bossCells, 4);
                                   // Stops before front() is called on an empty list, should the
                                   // boss be gone.
                                   ASSERT_FALSE(hitPoints.empty());
                                   EXPECT_LT(hitPoints.front(), 15) << "hit by the line beside it";
                                   EXPECT_EQ(std::count(hitPoints.begin(), hitPoints.end(), hitPoints.front()), 4)
                                       << "every cell holds the boss's hit points";
                                   // The boss started with its left edge at x 3. A step to either
                                   // side passes, so the test does not depend on the direction
                                   // drawn.
                                   EXPECT_NE(lowestX, 3) << "the oni moves sideways after its hit";
                               }},
                      RuleCase{"TheTapBlocksAndTheStarsAndTheTurns",
                               {"~~|~"},
                               [](HeadlessBoard& b) { b.Apply(Move::Tap(2, 0)); },
                               [](HeadlessBoard& b) {
                                   // One tap, one of 20 turns. The rocket clears a column of nine,
                                   // worth at least 100 a block even before the series adds to it.
                                   EXPECT_EQ(b.TurnsLeft(), 19);
                                   EXPECT_GE(b.Score(), 9 * 100);
                                   // 30 % of the border of 1000: the first star at the turn end.
                                   EXPECT_EQ(b.Stars(), 1);
                               }},
                      RuleCase{"TheItemsCostNoTurn", kRedLine,
                               [](HeadlessBoard& b) {
                                   // The stock comes before the call to Moves, because an item is
                                   // listed only while there is one to use.
                                   b.SetItemStock(ItemState::Item1, 1);
                                   const std::vector<Move>& moves = b.Moves();
                                   EXPECT_NE(
                                       std::find(moves.begin(), moves.end(), Move::UseItem(ItemState::Item1, 6, 6)),
                                       moves.end());
                                   EXPECT_TRUE(b.Apply(Move::UseItem(ItemState::Item1, 6, 6)));
                               },
                               [](HeadlessBoard& b) {
                                   EXPECT_EQ(b.TurnsLeft(), 20);
                                   EXPECT_EQ(b.ItemStock(ItemState::Item1), 0);
                                   // One block is the start of the series and so worth 100; more
                                   // would mean that the filler above fell into a match.
                                   EXPECT_EQ(b.Score(), 100) << "the hammer broke one block";
                                   for (const Move& m : b.Moves()) EXPECT_NE(m.kind, Move::Kind::Item) << "none left";
                               }},
                      RuleCase{"TheClearBonusTurnsTheTurnsLeftIntoRockets", kRedLine,
                               [](HeadlessBoard& b) {
                                   // The same goal as in the first case, met by the first swap, so
                                   // that 19 of the 20 turns are left for the bonus.
                                   b.main().victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, 3, false}};
                                   b.Apply(Move::Swap(2, 1, Direction::DOWN));
                               },
                               [](HeadlessBoard& b) {
                                   ASSERT_TRUE(b.IsCleared());
                                   EXPECT_EQ(b.TurnsLeft(), 0);
                                   // Strictly more than the bonus of 19 * 300 = 5700, because the
                                   // red line has scored as well.
                                   EXPECT_GT(b.Score(), 19 * PuzzleBonusBlocks::kClearBonusScore);
                               }}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.rule); });

}  // namespace
