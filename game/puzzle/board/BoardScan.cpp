/*
 * Copies the live board into a flat cell array, then derives from it the same-colour runs of each
 * row and column, the cells that may start a match and the corners of 2 x 2 matches. Take comes
 * first, and later answers describe that moment, not blocks that have changed since. A trial swap
 * has two routes: SwapBlocks edits the copy and refreshes only what the two cells touch, while
 * SwapMatches leaves the copy alone and reads it through a view with the blocks exchanged.
 */
#include "puzzle/board/BoardScan.h"

#include <utility>

#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleMain.h"

void BoardScan::Take(const PuzzleMain& main) {
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            Cell& c = cells_[static_cast<size_t>(Index(x, y))];
            // Clearing first leaves no flags from an earlier scan on a missing or empty cell; both
            // keep a null block and cannot join.
            c = Cell{};
            const BlockSlot* cell = main.SlotAt(x, y);
            if (!cell) continue;
            // A normal cell allows everything; a state allows what its row says.
            if (const BlockSlotData* state = cell->slotData())
                c.cellFlags = kOnBoard | (state->isMatch ? kSlotMatch : 0) | (state->isSwap ? kSlotSwap : 0) |
                              (state->isFall ? kSlotFall : 0);
            else
                c.cellFlags = kOnBoard | kSlotMatch | kSlotSwap | kSlotFall | kSlotNormal;
            BlockBase* b = cell->GetBlock();
            if (!b) continue;
            c.block = b;
            const BlockData& row = b->blockData;
            // A block that is breaking or has no hit points stays in the scan as existing, but
            // loses its match, swap and tap flags.
            const bool alive = b->IsPlayable();
            uint8_t flags = kExists;
            if (alive && row.isMatch) flags |= kMatch;
            if (row.breakType == BreakType::Normal) flags |= kNormal;
            if (alive && row.isSwap) flags |= kSwap;
            if (alive && row.breakType == BreakType::Tap) flags |= kTap;
            if (row.blockID <= BlockInfo::NORMAL_BLOCK_ID_MAX) flags |= kPlainID;
            if (b->IsBindBlock()) flags |= kBind;
            if (b->IsLeftOrder()) flags |= kMoving;
            c.blockFlags = flags;
            c.colour = static_cast<uint8_t>(row.elementType);
            c.effect = static_cast<uint8_t>(row.blockEffect);
            c.plainID = BlockInfo::IsNormalBlockID(row.blockID) ? static_cast<uint8_t>(row.blockID) : 0;
        }
    for (int y = 0; y < H; ++y) Rows(y);
    for (int x = 0; x < W; ++x) Columns(x);
    Marks();
}

// Starts are marked before squares because MarkSquare reads the start mark of its own cell.
void BoardScan::Marks() {
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) MarkStart(x, y);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) MarkSquare(x, y);
}

void BoardScan::MarkStart(int x, int y) { start_.set(static_cast<size_t>(Index(x, y)), Start(x, y)); }

// Only the lower-left block must be able to start a match; the other three need only join its
// colour. Cells in the last column or top row can never be a lower-left corner.
void BoardScan::MarkSquare(int x, int y) {
    const int c = Index(x, y);
    bool square = false;
    if (x + 1 < W && y + 1 < H && start_.test(static_cast<size_t>(c))) {
        const uint8_t colour = cells_[static_cast<size_t>(c)].colour;
        square = Join(x, y + 1, colour) && Join(x + 1, y, colour) && Join(x + 1, y + 1, colour);
    }
    square_.set(static_cast<size_t>(c), square);
}

void BoardScan::Rows(int y) {
    for (int x = 0; x < W;) {
        const Cell& c = cells_[static_cast<size_t>(Index(x, y))];
        // The cell is tested against its own colour, so this fails only when its block or the
        // cell's state forbids joining.
        if (!Join(x, y, c.colour)) {
            runH_[static_cast<size_t>(Index(x, y))] = Run{};
            ++x;
            continue;
        }
        // Join is false off the board, which ends the run at the edge. With one colour at x = 2, 3
        // and 4, all three cells store the run 2 to 4, size 3, and the scan goes on at 5.
        int end = x;
        while (Join(end + 1, y, c.colour)) ++end;
        for (int i = x; i <= end; ++i)
            runH_[static_cast<size_t>(Index(i, y))] = Run{static_cast<int8_t>(x), static_cast<int8_t>(end)};
        x = end + 1;
    }
}

void BoardScan::Columns(int x) {
    for (int y = 0; y < H;) {
        const Cell& c = cells_[static_cast<size_t>(Index(x, y))];
        if (!Join(x, y, c.colour)) {
            runV_[static_cast<size_t>(Index(x, y))] = Run{};
            ++y;
            continue;
        }
        int end = y;
        while (Join(x, end + 1, c.colour)) ++end;
        for (int i = y; i <= end; ++i)
            runV_[static_cast<size_t>(Index(x, i))] = Run{static_cast<int8_t>(y), static_cast<int8_t>(end)};
        y = end + 1;
    }
}

// cellFlags is left out of the exchange, so each block comes under the permissions of the cell it
// lands in.
void BoardScan::SwapBlocks(int a, int b) {
    Cell& ca = cells_[static_cast<size_t>(a)];
    Cell& cb = cells_[static_cast<size_t>(b)];
    std::swap(ca.block, cb.block);
    std::swap(ca.blockFlags, cb.blockFlags);
    std::swap(ca.colour, cb.colour);
    std::swap(ca.effect, cb.effect);
    std::swap(ca.plainID, cb.plainID);
    // Runs change only in the rows and columns through a and b. For two neighbours in one row,
    // that is one row and two columns.
    Rows(Y(a));
    Columns(X(a));
    if (Y(b) != Y(a)) Rows(Y(b));
    if (X(b) != X(a)) Columns(X(b));
    // Only the two cells start differently, and only the squares holding them change.
    for (int c : {a, b}) MarkStart(X(c), Y(c));
    // A square holding the cell has its lower-left corner there or one step left, down or both.
    // For cell (3, 4) the corners are (2, 3), (2, 4), (3, 3) and (3, 4).
    for (int c : {a, b})
        for (int dx = -1; dx <= 0; ++dx)
            for (int dy = -1; dy <= 0; ++dy)
                if (OnBoard(X(c) + dx, Y(c) + dy)) MarkSquare(X(c) + dx, Y(c) + dy);
}

namespace {

// The board with two blocks exchanged, read cell by cell: the block's side of a and b swapped,
// the cells' own leave kept.
struct SwappedView {
    const BoardScan& scan;
    int a, b;
    // Asking for a gives b's block and the other way round; any other cell gives its own.
    const BoardScan::Cell& BlockSide(int c) const { return scan.at(c == a ? b : c == b ? a : c); }
    bool Join(int x, int y, uint8_t colour) const {
        if (!BoardScan::OnBoard(x, y)) return false;
        const int c = BoardScan::Index(x, y);
        const BoardScan::Cell& side = BlockSide(c);
        // The match flag and colour come from the exchanged block, but the permission comes from
        // the cell itself.
        return (side.blockFlags & BoardScan::kMatch) && (scan.at(c).cellFlags & BoardScan::kSlotMatch) &&
               side.colour == colour;
    }
    bool Start(int x, int y) const {
        if (!BoardScan::OnBoard(x, y)) return false;
        const BoardScan::Cell& side = BlockSide(BoardScan::Index(x, y));
        return (side.blockFlags & BoardScan::kNormal) && Join(x, y, side.colour);
    }
    bool Square(int x, int y) const {
        if (!Start(x, y)) return false;
        const uint8_t colour = BlockSide(BoardScan::Index(x, y)).colour;
        return Join(x, y + 1, colour) && Join(x + 1, y, colour) && Join(x + 1, y + 1, colour);
    }
    // The count starts at 1 for the centre, which the caller has already found joinable, and then
    // walks both ways. With the colour at x = 2, 3 and 4 and the centre at 3, the result is 1 + 1
    // + 1 = 3.
    int Line(int x, int y, int dx, int dy, uint8_t colour) const {
        int n = 1;
        for (int i = 1; Join(x + i * dx, y + i * dy, colour); ++i) ++n;
        for (int i = 1; Join(x - i * dx, y - i * dy, colour); ++i) ++n;
        return n;
    }
    // DoMatchPoint's test at (x, y): a line either way, its own square, or one it is part of.
    bool MatchesAt(int x, int y) const {
        if (!Start(x, y)) return false;
        const BoardScan::Cell& side = BlockSide(BoardScan::Index(x, y));
        if (Line(x, y, 1, 0, side.colour) >= Config::BLOCK_LINE_UP) return true;
        if (Line(x, y, 0, 1, side.colour) >= Config::BLOCK_LINE_UP) return true;
        if (Square(x, y)) return true;
        // These are the corners of the squares that have (x, y) at their right, top or top right.
        // The corner must share this block's colour and be able to start a match itself.
        const int others[3][2] = {{x - 1, y}, {x, y - 1}, {x - 1, y - 1}};
        for (const auto& o : others) {
            if (!BoardScan::OnBoard(o[0], o[1])) continue;
            const BoardScan::Cell& corner = BlockSide(BoardScan::Index(o[0], o[1]));
            if (corner.block && corner.colour == side.colour && Square(o[0], o[1])) return true;
        }
        return false;
    }
};

}  // namespace

// Both cells are tested, since either block may complete a match where it lands; nothing in the
// scan is written, so there is no swap to undo.
bool BoardScan::SwapMatches(int a, int b) const {
    SwappedView view{*this, a, b};
    return view.MatchesAt(X(b), Y(b)) || view.MatchesAt(X(a), Y(a));
}

bool BoardScan::AnyMatch() const {
    if (square_.any()) return true;
    // A long run alone is not enough: it counts only if one of its cells may start a match, as
    // some blocks can join but not start.
    for (int c = 0; c < kCells; ++c)
        if (start_.test(static_cast<size_t>(c)) && (runH_[static_cast<size_t>(c)].size() >= Config::BLOCK_LINE_UP ||
                                                    runV_[static_cast<size_t>(c)].size() >= Config::BLOCK_LINE_UP))
            return true;
    return false;
}

// The cell must be on the board, because Squares uses its index without checking.
bool BoardScan::MatchesAt(int x, int y) const {
    std::array<uint8_t, 4> squares{};
    return !Horizontal(x, y).empty() || !Vertical(x, y).empty() || Squares(x, y, squares) > 0;
}
