// Matching: lines and squares, the chain reaction on neighbours, and the special blocks a match
// leaves behind. The scans read the board once into a BoardScan and then work on its cells.
#include <array>

#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/BoardScan.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

using Scan = BoardScan;

// Right, left, up, down.
constexpr std::array<Direction, 4> kNeighbours{Direction::RIGHT, Direction::LEFT, Direction::UP, Direction::DOWN};

// A square's cells in reading order: column by column, bottom first.
void AddSquare(Scan::CellList& list, int lowerLeft) {
    // For a lower-left cell (3, 4) this adds (3, 4), (3, 5), (4, 4), (4, 5). The caller must pass
    // a corner with a column to its right and a row above.
    const int x = Scan::X(lowerLeft), y = Scan::Y(lowerLeft);
    list.Add(Scan::Index(x, y));
    list.Add(Scan::Index(x, y + 1));
    list.Add(Scan::Index(x + 1, y));
    list.Add(Scan::Index(x + 1, y + 1));
}

// The start board's matches (FindMatchAll): runs extend only right and up from their start.
void MatchAllOn(const Scan& scan, Scan::CellList& out) {
    out.Clear();
    std::array<uint8_t, 4> squares{};
    for (int x = 0; x < Scan::W; ++x)
        for (int y = 0; y < Scan::H; ++y) {
            if (!scan.Start(x, y)) continue;
            const Scan::Run row = scan.Horizontal(x, y);
            // The length is counted from this cell, not from the run's start. A run over x 2..5
            // counts 4 at x = 2 and 3 at x = 3, so its later cells only repeat what the first one
            // added.
            if (!row.empty() && row.to - x + 1 >= Config::BLOCK_LINE_UP)
                for (int i = x; i <= row.to; ++i) out.Add(Scan::Index(i, y));
            const Scan::Run column = scan.Vertical(x, y);
            if (!column.empty() && column.to - y + 1 >= Config::BLOCK_LINE_UP)
                for (int i = y; i <= column.to; ++i) out.Add(Scan::Index(x, i));
            const int count = scan.Squares(x, y, squares);
            for (int s = 0; s < count; ++s) AddSquare(out, squares[static_cast<size_t>(s)]);
        }
}

std::vector<BlockBase*> LineBlocks(const Scan& scan, Scan::Run r, bool horizontal, int x, int y) {
    std::vector<BlockBase*> out;
    for (int i = r.from; i <= r.to; ++i) out.push_back(horizontal ? scan.Block(i, y) : scan.Block(x, i));
    return out;
}

}  // namespace

// A block without a cell cannot match, and a cell state can forbid matching for a block that could
// otherwise match.
bool PuzzleMain::CanMatchBlock(BlockBase* b) const {
    if (!b || !b->IsPlayable() || !b->CheckBreakType(BreakType::Normal) || !b->IsMatch()) return false;
    BlockSlot* cell = b->GetSlot();
    return cell && cell->IsSlotMatch();
}

std::vector<BlockBase*> PuzzleMain::FindMatchHorizontal(int x, int y) const {
    Scan scan;
    scan.Take(*this);
    return LineBlocks(scan, scan.Horizontal(x, y), true, x, y);
}

std::vector<BlockBase*> PuzzleMain::FindMatchVertical(int x, int y) const {
    Scan scan;
    scan.Take(*this);
    return LineBlocks(scan, scan.Vertical(x, y), false, x, y);
}

// With `first` false only the square whose lower-left corner is (x, y) is looked at; with true,
// the up to four squares the scan reports for the cell. Blocks shared by two squares appear twice:
// two squares side by side give 8 entries for 6 blocks.
std::vector<BlockBase*> PuzzleMain::FindMatchSquare(int x, int y, bool first) const {
    Scan scan;
    scan.Take(*this);
    std::vector<BlockBase*> out;
    auto add = [&](int lowerLeft) {
        const int sx = Scan::X(lowerLeft), sy = Scan::Y(lowerLeft);
        for (auto [dx, dy] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
            out.push_back(scan.Block(sx + dx, sy + dy));
    };
    if (!first) {
        if (scan.OwnSquare(x, y)) add(Scan::Index(x, y));
        return out;
    }
    std::array<uint8_t, 4> squares{};
    int n = scan.Squares(x, y, squares);
    for (int i = 0; i < n; ++i) add(squares[static_cast<size_t>(i)]);
    return out;
}

// Hits the four neighbours of a matched block, then breaks the block itself. It needs the block
// still linked to its cell: a detached one is broken, but its neighbours are left alone.
void PuzzleMain::ChainReaction(BlockBase* matched) {
    BlockSlot* cell = matched->GetSlot();
    if (cell && matched->CheckBreakType(BreakType::Normal)) {
        ElementType color = matched->GetElementType();
        for (Direction d : kNeighbours) {
            BlockSlot* next = SlotAt(cell->fieldX + StepX(d), cell->fieldY + StepY(d));
            BlockBase* neighbour = next ? next->GetBlock() : nullptr;
            // An empty neighbouring cell is not looked at, whatever its state.
            if (!neighbour) continue;
            // The cell state takes the hit before the block in it, and each neighbour gets at most
            // one of the three reactions per matched block. The goals are told before -1 replaces
            // the state, while the cell still holds it.
            if (!next->IsSlotNormal() && next->CheckSlotBreakType(SlotBreakType::Chain)) {
                victoryChecker.CheckSlot(next);
                next->SetSlotData(-1);
            } else if (neighbour->CheckBreakType(BreakType::Chain)) {
                // A chain block without a colour breaks beside any match, a coloured one only
                // beside its own colour. On a wrong colour nothing happens, and the launch below
                // is not tried either.
                if (neighbour->CheckElementType(ElementType::None) || neighbour->CheckElementType(color))
                    BreakBlock(neighbour);
            } else if (neighbour->CheckEffectTiming(EffectTiming::Chain)) {
                neighbour->Launch();
                victoryChecker.CheckBlock(neighbour);
            }
        }
    }
    BreakBlock(matched);
}

// Clears a cell state of the InBlock kind where a special block is about to be made, and counts it
// for the goals first. Other states stay.
void PuzzleMain::FreeSpecialCell(int x, int y) {
    BlockSlot* cell = SlotAt(x, y);
    if (!cell || cell->IsSlotNormal() || !cell->CheckSlotBreakType(SlotBreakType::InBlock)) return;
    victoryChecker.CheckSlot(cell);
    cell->SetSlotData(-1);
}

// Matches around one cell and leaves any special block on that same cell, unlike DoMatchAll, which
// chooses a place for it.
bool PuzzleMain::DoMatchPoint(int x, int y) {
    if (!BlockAt(x, y)) return false;
    scan_.Take(*this);
    const Scan::Run h = scan_.Horizontal(x, y);
    const Scan::Run v = scan_.Vertical(x, y);
    std::array<uint8_t, 4> squares{};
    const int squareCount = scan_.Squares(x, y, squares);
    // H, then V, then the squares, without duplicates.
    Scan::CellList matched;
    for (int i = h.from; i <= h.to; ++i) matched.Add(Scan::Index(i, y));
    for (int i = v.from; i <= v.to; ++i) matched.Add(Scan::Index(x, i));
    for (int i = 0; i < squareCount; ++i) AddSquare(matched, squares[static_cast<size_t>(i)]);
    // The first fitting case wins: crossing lines, then a long line, a square, and last a line of
    // exactly BLOCK_LINE_UP_ROW. So a cross shape gives a row block even if one arm is long enough
    // for CROSS_BLOCK_ID, and a square outranks the shorter line.
    int special = 0;
    if (h.size() >= Config::BLOCK_LINE_UP && v.size() >= Config::BLOCK_LINE_UP)
        special = BlockInfo::RandomRowBlock();
    else if (h.size() >= Config::BLOCK_LINE_UP_BOMB || v.size() >= Config::BLOCK_LINE_UP_BOMB)
        special = BlockInfo::CROSS_BLOCK_ID;
    else if (squareCount > 0)
        special = BlockInfo::BOMB_BLOCK_ID;
    else if (h.size() == Config::BLOCK_LINE_UP_ROW || v.size() == Config::BLOCK_LINE_UP_ROW)
        special = BlockInfo::RandomRowBlock();
    BlockBase* made = nullptr;
    if (special) {
        FreeSpecialCell(x, y);
        // Created but not yet linked: the cell still belongs to the matched block, whose chain
        // reaction needs it.
        made = CreateBlock(special, x, y);
    }
    if (matched.empty()) return false;
    for (int i = 0; i < matched.size; ++i) ChainReaction(scan_.at(matched.at[static_cast<size_t>(i)]).block);
    if (made) {
        BlockSlot* cell = SlotAt(x, y);
        // The matched block standing there stays queued and breaks without a cell.
        if (BlockBase* old = cell->GetBlock()) {
            Loggeer::DebugLog("なにかある : " + made->blockData.blockName);
            // Unlinked before the new block takes the cell, so that the old one no longer points
            // to a cell it has lost.
            old->SetSlot(nullptr);
        }
        LinkBlock(cell, made);
    }
    return true;
}

// Matches the whole board in three steps: collect the matched cells and create the specials, break
// the matched blocks, then link the specials. The result tells of matches only; a bottom-leaver
// that went does not make it true.
bool PuzzleMain::DoMatchAll() {
    scan_.Take(*this);
    // This refers to the board's shared scan, not a copy. Nothing called before the breaking loop
    // ends may take a new scan, or the collected cells would be read from a different board.
    const Scan& scan = scan_;
    // A bottom-leaver on the bottom row leaves the board, match or not.
    auto leaveBottom = [&](BlockBase* b) {
        if (b->CheckBreakType(BreakType::Buttom) && b->IsPlayable()) {
            b->LaunchDarma();
            BreakBlock(b);
        }
    };
    // A board at rest matches nothing; only its bottom-leavers still go.
    if (!scan.AnyMatch()) {
        for (int x = 0; x < W; ++x) {
            const Scan::Cell& cell = scan.at(Scan::Index(x, 0));
            if (cell.block && !(cell.blockFlags & Scan::kBind)) leaveBottom(cell.block);
        }
        return false;
    }
    // Specials wait here by cell until the breaking is done; an entry also marks its match as
    // served, so that no second special is made for it.
    std::array<BlockBase*, Scan::kCells> made{};
    Scan::CellList matched;
    // Blocks of squares that made a bomb in this pass: an overlapping square (a 2 x 3 area) is
    // the same match and makes no second bomb.
    Scan::CellSet bombed;
    auto make = [&](int id, int x, int y) {
        // Guards the index into `made`, which has no entry for a cell off the board.
        if (!PuzzleLayout::OnBoard(x, y)) return;
        FreeSpecialCell(x, y);
        made[static_cast<size_t>(Scan::Index(x, y))] = CreateBlock(id, x, y);
    };
    // One line: the crossing test at each of its blocks, then a rocket or cross at its middle.
    auto serveLine = [&](Scan::Run line, bool horizontal, int x, int y) {
        bool served = false;
        for (int i = line.from; i <= line.to; ++i) {
            const int cx = horizontal ? i : x, cy = horizontal ? y : i;
            const int c = Scan::Index(cx, cy);
            matched.Add(c);
            if (made[static_cast<size_t>(c)]) {
                served = true;
                // Goes on instead of stopping, so the rest of an already served line still enters
                // `matched`.
                continue;
            }
            Scan::Run across = horizontal ? scan.Vertical(cx, cy) : scan.Horizontal(cx, cy);
            if (across.size() >= Config::BLOCK_LINE_UP) {
                make(BlockInfo::RandomRowBlock(), cx, cy);
                served = true;
                // The cells after the crossing are not lost: when the outer scan reaches the next
                // cell of this line, it finds the special made here and walks on to the end.
                break;
            }
        }
        if (served || line.size() < Config::BLOCK_LINE_UP_ROW) return;
        int id = line.size() >= Config::BLOCK_LINE_UP_BOMB ? BlockInfo::CROSS_BLOCK_ID : BlockInfo::RandomRowBlock();
        // The scan goes left to right and bottom to top, so an unserved line is met at its first
        // cell and (x, y) is its start. A line of 4 from x = 2 has middle 1 and puts the special
        // at x = 3; one of 5 has middle 2 and puts it at x = 4.
        int middle = (line.size() - 1) / 2;
        if (horizontal)
            make(id, x + middle, y);
        else
            make(id, x, y + middle);
    };
    std::array<uint8_t, 4> squares{};
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const Scan::Cell& cell = scan.at(Scan::Index(x, y));
            BlockBase* b = cell.block;
            if (!b || (cell.blockFlags & Scan::kBind)) continue;
            // Lines are served before squares at each cell, so a square sharing a cell with a
            // line's special gets no bomb.
            serveLine(scan.Horizontal(x, y), true, x, y);
            serveLine(scan.Vertical(x, y), false, x, y);
            const int count = scan.Squares(x, y, squares);
            bool served = false;
            Scan::CellSet inSquares;
            for (int s = 0; s < count; ++s) {
                const int ll = squares[static_cast<size_t>(s)];
                const int sx = Scan::X(ll), sy = Scan::Y(ll);
                for (int c : {Scan::Index(sx, sy), Scan::Index(sx, sy + 1), Scan::Index(sx + 1, sy),
                              Scan::Index(sx + 1, sy + 1)}) {
                    matched.Add(c);
                    inSquares.set(static_cast<size_t>(c));
                    // One cell that already holds a special or belongs to a bombed square serves
                    // the whole group. In an area over x 2..4 and y 3..4, the bomb at (2, 3) marks
                    // columns 2 and 3; the square on columns 3 and 4 shares column 3 and makes no
                    // second one.
                    served = served || made[static_cast<size_t>(c)] || bombed.test(static_cast<size_t>(c));
                }
            }
            if (!served && count > 0) {
                make(BlockInfo::BOMB_BLOCK_ID, x, y);
                bombed |= inSquares;
            }
            if (y == 0) leaveBottom(b);
        }
    // Breaking comes before linking because ChainReaction finds the neighbours through the matched
    // block's cell. Linking a special first would detach that block, and its neighbours would not
    // be hit.
    for (int i = 0; i < matched.size; ++i) ChainReaction(scan.at(matched.at[static_cast<size_t>(i)]).block);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (BlockBase* n = made[static_cast<size_t>(Scan::Index(x, y))]) {
                BlockSlot* cell = SlotAt(x, y);
                // A block that broke may still be linked here; it gives up the cell to the
                // special.
                if (BlockBase* old = cell->GetBlock()) old->SetSlot(nullptr);
                LinkBlock(cell, n);
            }
    return !matched.empty();
}

// Overwrites the board's shared scan, so it must not be called while another step is still reading
// that scan.
void PuzzleMain::FindMatchAll(BoardScan::CellList& out) {
    scan_.Take(*this);
    MatchAllOn(scan_, out);
}

std::vector<BlockBase*> PuzzleMain::FindMatchAll() const {
    // A scan of its own: the query leaves the board's untouched.
    Scan scan;
    scan.Take(*this);
    Scan::CellList cells;
    MatchAllOn(scan, cells);
    std::vector<BlockBase*> out;
    for (int i = 0; i < cells.size; ++i) out.push_back(scan.at(cells.at[static_cast<size_t>(i)]).block);
    return out;
}
