#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/World.h"
#include "puzzle/board/BoardSnapshot.h"
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/Move.h"
#include "puzzle/board/PuzzleMain.h"

class HeadlessItems;

// A stage played with no screen, no drawing and no sound: the board of the stage screen and its
// rules, in a world of its own, stepped by the caller. By default it is instant (block motion
// and timed waits complete at once, so a turn takes a handful of frames); the rules and the
// order in which they run are the same as on the screen.
//
//   HeadlessBoard board;
//   board.Setup(20, seed);
//   while (!board.HasEnded()) board.Apply(board.Moves().front());
//   board.Score(), board.Stars(), board.TurnsLeft(), board.Goals()
//
// One board at a time per thread: the game generator and the current world are shared, and each
// call takes them for its own world.
class HeadlessBoard {
public:
    struct Options {
        // Instant motion and waits; false plays every frame of every animation.
        bool instant = true;
    };
    // Frames a call steps at most before it gives up (logged): far above any real turn.
    static constexpr int kMaxFrames = 20000;

    HeadlessBoard();
    explicit HeadlessBoard(Options options);
    ~HeadlessBoard();
    HeadlessBoard(const HeadlessBoard&) = delete;
    HeadlessBoard& operator=(const HeadlessBoard&) = delete;

    // Stage `stageID` from its rows and board file, the game generator seeded with `seed`,
    // stepped to its first READY. False (logged) when the stage cannot be set up.
    bool Setup(int stageID, uint64_t seed);
    // The same from a grid and a stage row (a board not yet in the tables: generated cells drawn
    // and the start board freed of matches as a stage start does it).
    bool Setup(const StageGrid& grid, const StageData& row, uint64_t seed);
    // The grid's cell states and blocks placed as they stand, nothing drawn and nothing stepped
    // (0 or less, 1000 and 1001 are empty cells), for the board's rules to look at (the stage
    // editor's line finder: main().FindMatchAll).
    void Place(const StageGrid& grid);
    // The stage editor's start fill: the grid's cell states and blocks placed as they stand, each
    // cell whose block id is 0 or less given a plain colour (1 to 6, from the game generator as
    // it stands), and those of them in a match (a line or a square, by the board's own rules)
    // drawn again, bounded, as a stage start pads its board. Placed blocks are never replaced;
    // 1000 and 1001 cells stay empty. Nothing is stepped; read the cells with BlockID. False
    // (logged) when a filled cell still stands in a match.
    bool FillEmpty(const StageGrid& grid);

    // The moves the board takes now (see PuzzleMain::ListMoves); empty once the stage has ended
    // or while the board is not waiting for a move.
    const std::vector<Move>& Moves();
    // Takes one move and plays until the board is still or the stage has ended (the clear bonus
    // included). False when the board was not waiting for a move.
    bool Apply(const Move& move);
    // One frame.
    void Step();
    // Frames until the board waits for a move (READY, tested for a move, nothing moving) or the
    // stage has ended; the frames stepped.
    int StepUntilStill(int maxFrames = kMaxFrames);
    // A continue after FAILED: five more turns and the continue's bonus blocks (the first
    // continue is 1), then on to READY. False unless the stage failed for lack of turns.
    bool Continue(int returnCount);

    bool IsStill() const;
    // CLEAR (after its bonus), FAILED, FAILED_FATAL or HELL.
    bool HasEnded() const;
    bool IsCleared() const { return State() == PuzzleState::CLEAR && !bonusRunning_; }
    PuzzleState State() const { return main_->puzzleState; }
    int TurnsLeft() const { return main_->turnLimit; }
    int Score() const { return main_->score; }
    int Stars() const { return main_->starGauge.star; }
    const std::vector<VictoryGoal>& Goals() const { return main_->victoryChecker.goals; }
    // Frames stepped since the last set-up.
    int64_t Frames() const { return frames_; }

    // Items the board holds for itself (none by default); a move may use them.
    void SetItemStock(ItemState item, int count);
    int ItemStock(ItemState item) const;

    // A copy of a still board, and its return (false, logged, when not still or another stage).
    bool Snapshot(BoardSnapshot& out) const;
    bool Restore(const BoardSnapshot& snapshot);
    // The block id (-1 none) and cell state (-1 none) of a cell.
    int BlockID(int x, int y) const;
    int SlotID(int x, int y) const;

    PuzzleMain& main() { return *main_; }
    const PuzzleMain& main() const { return *main_; }
    eng::World& world() { return *world_; }

private:
    void RunClearBonus();

    std::unique_ptr<eng::World> world_;
    PuzzleMain* main_ = nullptr;
    std::unique_ptr<HeadlessItems> items_;
    std::vector<Move> moves_;
    int64_t frames_ = 0;
    bool bonusRunning_ = false;
    bool bonusDone_ = false;
};
