#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "foundation/support/Config.h"

class BlockBase;
class PuzzleMain;

// The board as its scans read it: one look-up per cell, taken when a scan starts, then plain
// bytes, fixed arrays and bitsets, so the match and deadlock scans allocate nothing and cost a
// few steps a cell. Cells are numbered x * H + y (x outer, y inner, the scans' own order).
//
// What belongs to the block moves with it (a trial swap exchanges it); what belongs to the cell
// (its state's permissions) stays.
class BoardScan {
public:
    static constexpr int W = Config::FIELD_WIDTH;
    static constexpr int H = Config::FIELD_HEIGHT;
    static constexpr int kCells = W * H;
    using CellSet = std::bitset<kCells>;

    // The block's side.
    enum BlockFlag : uint8_t {
        kExists = 1,
        // Alive and isMatch: may join a match (with the cell's leave).
        kMatch = 2,
        // BreakType::Normal: may start one.
        kNormal = 4,
        // Alive and isSwap.
        kSwap = 8,
        // A Tap block, alive.
        kTap = 16,
        // A plain colour (ids 1..6).
        kPlainID = 32,
        // A box (never starts a board-wide scan).
        kBind = 64,
        // Has movement orders left.
        kMoving = 128,
    };
    // The cell's side.
    enum CellFlag : uint8_t { kSlotMatch = 1, kSlotSwap = 2, kSlotFall = 4, kSlotNormal = 8, kOnBoard = 16 };

    struct Cell {
        BlockBase* block = nullptr;
        uint8_t blockFlags = 0;
        uint8_t cellFlags = 0;
        uint8_t colour = 0;
        uint8_t effect = 0;
        // The plain colour's id, 0 for any other block.
        uint8_t plainID = 0;
    };

    // Cells in the order they were added, each once.
    struct CellList {
        std::array<uint8_t, kCells> at{};
        int size = 0;
        CellSet in;
        bool Add(int c) {
            if (in.test(static_cast<size_t>(c))) return false;
            in.set(static_cast<size_t>(c));
            at[static_cast<size_t>(size++)] = static_cast<uint8_t>(c);
            return true;
        }
        void Clear() {
            size = 0;
            in.reset();
        }
        bool empty() const { return size == 0; }
    };

    // The ends of a line (inclusive); empty when shorter than a match.
    struct Run {
        int8_t from = 0, to = -1;
        int size() const { return to - from + 1; }
        bool empty() const { return to < from; }
    };

    static constexpr int Index(int x, int y) { return x * H + y; }
    static constexpr int X(int c) { return c / H; }
    static constexpr int Y(int c) { return c % H; }
    static constexpr bool OnBoard(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; }

    void Take(const PuzzleMain& main);
    // Exchanges the blocks' sides of two cells (a trial swap), and back when called again.
    void SwapBlocks(int a, int b);

    const Cell& at(int c) const { return cells_[static_cast<size_t>(c)]; }
    BlockBase* Block(int x, int y) const {
        return OnBoard(x, y) ? cells_[static_cast<size_t>(Index(x, y))].block : nullptr;
    }

    // May join a match of `colour` (CanJoinMatch); false off the board.
    bool Join(int x, int y, uint8_t colour) const {
        if (!OnBoard(x, y)) return false;
        const Cell& c = cells_[static_cast<size_t>(Index(x, y))];
        return (c.blockFlags & kMatch) && (c.cellFlags & kSlotMatch) && c.colour == colour;
    }
    // May start one (CanMatchBlock).
    bool Start(int x, int y) const {
        if (!OnBoard(x, y)) return false;
        const Cell& c = cells_[static_cast<size_t>(Index(x, y))];
        return (c.blockFlags & kNormal) && Join(x, y, c.colour);
    }
    // The line of three or more through a start cell (FindMatchHorizontal / FindMatchVertical).
    Run Horizontal(int x, int y) const {
        if (!OnBoard(x, y) || !start_.test(static_cast<size_t>(Index(x, y)))) return {};
        Run r = runH_[static_cast<size_t>(Index(x, y))];
        return r.size() >= Config::BLOCK_LINE_UP ? r : Run{};
    }
    Run Vertical(int x, int y) const {
        if (!OnBoard(x, y) || !start_.test(static_cast<size_t>(Index(x, y)))) return {};
        Run r = runV_[static_cast<size_t>(Index(x, y))];
        return r.size() >= Config::BLOCK_LINE_UP ? r : Run{};
    }
    // The 2 x 2 with (x, y) in its lower left is a match started there (FindMatchSquare of one).
    bool OwnSquare(int x, int y) const { return OnBoard(x, y) && square_.test(static_cast<size_t>(Index(x, y))); }
    // FindMatchSquare(x, y, true) as the lower-left cells of its squares, in its order (duplicate
    // blocks possible); 0 to 4 of them.
    int Squares(int x, int y, std::array<uint8_t, 4>& lowerLeft) const {
        const int c = Index(x, y);
        if (!start_.test(static_cast<size_t>(c))) return 0;
        int n = 0;
        if (square_.test(static_cast<size_t>(c))) lowerLeft[static_cast<size_t>(n++)] = static_cast<uint8_t>(c);
        // The squares with (x, y) at their right, top, or top right: each needs its own lower-left
        // block of the colour, able to start.
        const uint8_t colour = cells_[static_cast<size_t>(c)].colour;
        const int others[3] = {c - H, c - 1, c - H - 1};
        const bool onBoard[3] = {x > 0, y > 0, x > 0 && y > 0};
        for (int i = 0; i < 3; ++i) {
            if (!onBoard[i]) continue;
            const int o = others[i];
            const Cell& corner = cells_[static_cast<size_t>(o)];
            if (corner.block && corner.colour == colour && square_.test(static_cast<size_t>(o)))
                lowerLeft[static_cast<size_t>(n++)] = static_cast<uint8_t>(o);
        }
        return n;
    }
    // Whether any line or square forms at (x, y).
    bool MatchesAt(int x, int y) const;
    // Whether a line or square forms anywhere: most scans of a board at rest stop here.
    bool AnyMatch() const;
    // Whether a line or square forms at either cell once the blocks of cells a and b change
    // places (the swap's test), read without changing the scan.
    bool SwapMatches(int a, int b) const;

private:
    // The maximal joinable same-colour segments of a row and of a column.
    void Rows(int y);
    void Columns(int x);

    std::array<Cell, kCells> cells_{};
    // Per cell, the segment it belongs to (empty when it cannot join).
    std::array<Run, kCells> runH_{};
    std::array<Run, kCells> runV_{};
    // Cells that may start a match; lower-left cells of a square match.
    CellSet start_, square_;
    void Marks();
    void MarkStart(int x, int y);
    void MarkSquare(int x, int y);
};
