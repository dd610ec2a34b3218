#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "core/World.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/StageBoardFile.h"

// Test block ids beyond the shipped ones: a colourless plain block that never matches (the
// refill of most tests, so cascades stop), a red chain block with 2 hit points and a bottom
// leaver with no hit points.
inline constexpr int kInertID = 7;
inline constexpr int kFillerMoveX = 7;
inline constexpr int kFillerMoveY = 8;
inline constexpr int kChainTwoID = 520;
inline constexpr int kBottomZeroID = 599;
// Cell states: ice (in-block), rope (chain, no swap or fall), mochi (in-block, no fall), ofuda
// (no effects reach the cell).
inline constexpr int kIceID = 1;
inline constexpr int kRopeID = 2;
inline constexpr int kMochiID = 4;
inline constexpr int kOfudaID = 5;

// Steps PuzzleUpdate once a frame, as the stage screen does while playing. Made before the
// board so it runs before the blocks' own updates, like the screen.
struct PuzzleDriver : eng::Component {
    PuzzleMain* main = nullptr;
    bool playing = true;
    void Update() override {
        if (main && playing) main->PuzzleUpdate();
    }
};

// A headless board from a few text lines. Rows are written top first (the first line is the
// highest row given), the last line is row 0, and rows not given are filler. Legend:
//   ~ filler: ids 5, 4, 6 by (x + y) % 3 (never a line or a square), but for a 4 at (7, 8): the
//     greens at (7, 8), (8, 8) and (6, 7) are a move, so the deadlock test lets play go on
//   R B Y  ids 1 2 3     n  the inert id 7     .  empty (1000)    #  stone 504   X  box 501
//   |  vertical rocket 12   -  horizontal rocket 11   *  bomb 10   +  cross 13   M  red mirror 14
//   C  red chain balloon 505 (1 hit point)   E  red chain block with 2   D  bottom leaver 102
//   V  vase 101 (unbreakable, chain-timed)   Z  bottom leaver with no hit points   H  hell 666
// State lines use the same rows: c rope (chain), i ice, f mochi (no fall), anything else none.
class PuzzleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The grid of a board: ids and states; the bottom row comes last. `extra` may claim symbols
    // of a fixture's own (an id, or none for the common ones).
    using ExtraSymbols = std::function<std::optional<int>(char)>;
    static StageGrid Grid(const std::vector<std::string>& rows, const std::vector<std::string>& states = {},
                          const ExtraSymbols& extra = {});
    // Places the board as it is (no padding) and enters READY.
    void Board(const std::vector<std::string>& rows, const std::vector<std::string>& states = {});
    static int IdOf(char symbol, int x, int y);

    void Step(int frames = 1);
    // Steps until `done` or the frame cap (a hang fails the test); returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 2000);
    // Until the move has ended: READY (or an end state) with nothing moving.
    int Settle(int maxFrames = 2000);
    // A touch from a cell's centre: down in one frame, up in the next (dx, dy in cells, y up).
    void Swipe(int x, int y, int dx, int dy);
    void Tap(int x, int y);
    // Pointer events in canvas units, each in its own frame.
    void Press(eng::Vec2 at);
    void Release(eng::Vec2 at);

    int IdAt(int x, int y) const;
    int SlotIdAt(int x, int y) const;
    // Log lines of any level holding `part`.
    int LogsWith(const std::string& part) const;
    // Cell links both ways, no block in two cells, no linked block without hit points.
    void ExpectLinksHold() const;

    CapturedLog log;
    eng::World world;
    PuzzleDriver* driver = nullptr;
    PuzzleMain* main = nullptr;
    // What the board told the HUD and the goal bar.
    std::vector<BoardShakeForce> shakes;
    std::vector<std::pair<int, bool>> turnTexts;
    std::vector<int> gauges;
    std::vector<int> checkedBlocks;
    std::vector<int> checkedSlots;
    std::vector<int> triggers;
    std::vector<int> launched;
};
