#include "puzzle/board/PuzzleTsumi.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/support/Loggeer.h"
#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

constexpr std::array<Direction, 4> kDirections{Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT};

BlockSlot* CellOfBlock(const BlockBase* b) { return b ? b->GetSlot() : nullptr; }

bool SwappableBlock(const BlockBase* b) { return b && b->IsPlayable() && b->IsSwap(); }

// A swappable block in a cell that lets it be swapped.
bool SwappableInCell(const BlockBase* b) {
    BlockSlot* cell = CellOfBlock(b);
    return SwappableBlock(b) && cell && cell->IsSlotSwap();
}

bool Matchable(const BlockBase* b) {
    BlockSlot* cell = CellOfBlock(b);
    return b && b->IsPlayable() && b->IsMatch() && cell && cell->IsSlotMatch();
}

bool SameColour(const BlockBase* a, const BlockBase* b) { return a && b && a->CheckElementType(b->GetElementType()); }

bool IsPlainIn(const BlockBase* b, const BlockSlot* cell) {
    return b && cell && cell->IsSlotNormal() && b->GetBlockID() <= BlockInfo::NORMAL_BLOCK_ID_MAX;
}

// "(3, 5)": the cell counted from 1, as a person reads the board.
std::string Position(const BlockSlot* cell) {
    return "(" + std::to_string(cell->fieldX + 1) + ", " + std::to_string(cell->fieldY + 1) + ")";
}

}  // namespace

const char* PuzzleTsumi::DirectionName(Direction direction) {
    switch (direction) {
        case Direction::NONE: return "NONE";
        case Direction::STATIONARY: return "STATIONARY";
        case Direction::UP: return "UP";
        case Direction::DOWN: return "DOWN";
        case Direction::LEFT: return "LEFT";
        case Direction::RIGHT: return "RIGHT";
    }
    return "?";
}

BlockSlot* PuzzleTsumi::CellAt(int x, int y) const { return main_.SlotAt(x, y); }

BlockBase* PuzzleTsumi::At(int x, int y) const { return main_.BlockAt(x, y); }

int PuzzleTsumi::CheckTsumi() {
    std::array<int, BlockInfo::NORMAL_BLOCK_ID_MAX + 1> count{};
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            BlockSlot* cell = CellAt(x, y);
            BlockBase* b = cell ? cell->GetBlock() : nullptr;
            if (!b) continue;
            if (IsPlainIn(b, cell)) {
                if (b->GetBlockID() >= 0) count[static_cast<size_t>(b->GetBlockID())] += 1;
            } else if (cell->IsSlotSwap() && b->CheckBreakType(BreakType::Tap) && b->IsPlayable()) {
                // The tap path accepts any cell that allows swapping, so the test does too.
                Loggeer::DebugLog("詰みチェック：タップブロック有り");
                return 0;
            }
        }
    // A swipe of one special onto another is a move whatever colours are left.
    if (FindCombinablePair()) return 0;

    bool has3 = false, has4 = false;
    for (int id = 1; id <= BlockInfo::NORMAL_BLOCK_ID_MAX; ++id) {
        has3 = has3 || count[static_cast<size_t>(id)] >= 3;
        has4 = has4 || count[static_cast<size_t>(id)] >= 4;
    }
    if (!has3 && !has4) {
        Loggeer::DebugLog("詰みチェック：ブロックが足りない");
        return 2;
    }

    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            BlockBase* a = At(x, y);
            if (!Matchable(a)) continue;
            for (Direction d : kDirections) {
                const char* pattern = nullptr;
                if (FindConnectBlock1(a, d, false, false, nullptr))
                    pattern = "詰みチェック：●●○";
                else if (FindConnectBlock2(a, d))
                    pattern = "詰みチェック：●○●";
                else if (FindConnectBlock3(a, d))
                    pattern = "詰みチェック：■";
                if (pattern) {
                    Loggeer::DebugLog(std::string(pattern) + DirectionName(d) + " " + Position(CellAt(x, y)));
                    return 0;
                }
            }
        }

    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            BlockSlot* cell = CellAt(x, y);
            if (has3 && CheckConnectSpace3Match(cell)) {
                Loggeer::DebugLog("詰みチェック：3マッチシャッフル");
                return 1;
            }
            if (has4 && CheckConnectSpaceSquare(cell)) {
                Loggeer::DebugLog("詰みチェック：4マッチシャッフル");
                return 1;
            }
        }
    Loggeer::DebugLog("詰みチェック：無理");
    return 2;
}

bool PuzzleTsumi::FindCombinablePair() {
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            BlockBase* a = At(x, y);
            if (!SwappableInCell(a)) continue;
            // Each pair once: the neighbour to the right and the one above.
            for (Direction d : {Direction::UP, Direction::RIGHT}) {
                BlockBase* b = At(x + StepX(d), y + StepY(d));
                if (!SwappableInCell(b)) continue;
                if (PuzzleMain::CombineResult(a->GetBlockEffect(), b->GetBlockEffect()).first == 0 &&
                    PuzzleMain::CombineResult(b->GetBlockEffect(), a->GetBlockEffect()).first == 0)
                    continue;
                Loggeer::DebugLog(std::string("詰みチェック：合体") + DirectionName(d) + " " + Position(CellAt(x, y)));
                return true;
            }
        }
    return false;
}

bool PuzzleTsumi::FindConnectBlock1(BlockBase* target, Direction direction, bool last, bool search, BlockBase* base) {
    BlockSlot* cell = CellOfBlock(target);
    if (!cell) return false;
    int dx = StepX(direction), dy = StepY(direction);
    if (!last) {
        // target is A: B follows it, C after B.
        BlockBase* b = At(cell->fieldX + dx, cell->fieldY + dy);
        if (!SwappableBlock(b) || !Matchable(b) || !SameColour(b, target)) return false;
        BlockBase* c = At(cell->fieldX + 2 * dx, cell->fieldY + 2 * dy);
        if (!SwappableInCell(c)) return false;
        return FindConnectBlock1(c, direction, true, false, b);
    }
    if (!search) {
        // target is C: one of its neighbours may move in and line up with A and B.
        for (Direction e : kDirections) {
            BlockBase* d = At(cell->fieldX + StepX(e), cell->fieldY + StepY(e));
            if (d && FindConnectBlock1(d, e, true, true, base)) return true;
        }
        return false;
    }
    // target is D, base is B.
    return SwappableInCell(target) && target != base && Matchable(target) && SameColour(target, base);
}

bool PuzzleTsumi::FindConnectBlock2(BlockBase* target, Direction direction) {
    BlockSlot* cell = CellOfBlock(target);
    if (!cell) return false;
    int dx = StepX(direction), dy = StepY(direction);
    BlockBase* e = At(cell->fieldX + 2 * dx, cell->fieldY + 2 * dy);
    if (!SwappableBlock(e) || !Matchable(e) || !SameColour(e, target)) return false;
    int mx = cell->fieldX + dx, my = cell->fieldY + dy;
    if (!SwappableInCell(At(mx, my))) return false;
    // Across the line: below then above a horizontal gap, left then right of a vertical one.
    for (int side : {-1, 1}) {
        int sx = dx != 0 ? mx : mx + side;
        int sy = dx != 0 ? my + side : my;
        BlockBase* s = At(sx, sy);
        if (SwappableInCell(s) && Matchable(s) && SameColour(s, target)) return true;
    }
    return false;
}

bool PuzzleTsumi::FindConnectBlock3(BlockBase* target, Direction direction) {
    BlockSlot* cell = CellOfBlock(target);
    if (!cell) return false;
    // The quadrant of the square: UP up-left, DOWN down-right, LEFT down-left, RIGHT up-right.
    int dx = 0, dy = 0;
    switch (direction) {
        case Direction::UP: dx = -1, dy = 1; break;
        case Direction::DOWN: dx = 1, dy = -1; break;
        case Direction::LEFT: dx = -1, dy = -1; break;
        case Direction::RIGHT: dx = 1, dy = 1; break;
        default: return false;
    }
    int x = cell->fieldX, y = cell->fieldY;
    BlockBase* p = At(x, y + dy);
    if (!SwappableBlock(p) || !Matchable(p) || !SameColour(p, target)) return false;
    BlockBase* q = At(x + dx, y);
    if (!Matchable(q) || !SameColour(q, target)) return false;
    if (!SwappableInCell(At(x + dx, y + dy))) return false;
    auto fills = [&](int sx, int sy) {
        BlockBase* s = At(sx, sy);
        return SwappableInCell(s) && Matchable(s) && SameColour(s, target);
    };
    return fills(x + 2 * dx, y + dy) || fills(x + dx, y + 2 * dy);
}

bool PuzzleTsumi::TakesPart(BlockSlot* slot) const {
    if (!slot) return false;
    BlockBase* b = slot->GetBlock();
    // An empty cell only where a block may stand: a state that holds nothing stays empty.
    if (!b) return slot->IsSlotFall();
    return IsPlainIn(b, slot);
}

bool PuzzleTsumi::CheckConnectSpace3Match(BlockSlot* slot) {
    if (!slot) return false;
    int x = slot->fieldX, y = slot->fieldY;
    auto line = [&](int dx, int dy) {
        for (int i = 0; i < 3; ++i)
            if (!TakesPart(CellAt(x + i * dx, y + i * dy))) return false;
        return true;
    };
    return line(0, 1) || line(1, 0);
}

bool PuzzleTsumi::CheckConnectSpaceSquare(BlockSlot* slot) {
    if (!slot) return false;
    int x = slot->fieldX, y = slot->fieldY;
    return TakesPart(CellAt(x, y)) && TakesPart(CellAt(x + 1, y)) && TakesPart(CellAt(x, y + 1)) &&
           TakesPart(CellAt(x + 1, y + 1));
}

void PuzzleTsumi::TsumiProcess() {
    int n = 0;
    int r = 0;
    do {
        n += 1;
        BlockShuffle();
        r = CheckTsumi();
    } while (r == 1 && n < maxShuffles);
    if (r == 2) {
        Loggeer::DebugLog("致命的な詰み");
        main_.ChangePuzzleState(PuzzleState::FAILED_FATAL);
    } else if (r == 0) {
        // A move found by the last allowed shuffle is still a move. The player made no move, so
        // the turn the fall runs through is not spent.
        main_.turnStop = true;
        main_.ChangePuzzleState(PuzzleState::FALL);
        Loggeer::DebugLogTextRed("シャッフル回数 : " + std::to_string(n));
    } else {
        main_.ChangePuzzleState(PuzzleState::FAILED_FATAL);
    }
}

void PuzzleTsumi::BlockShuffle() {
    std::vector<BlockSlot*> cells;
    std::vector<BlockBase*> contents;
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            BlockSlot* cell = CellAt(x, y);
            if (!TakesPart(cell)) continue;
            cells.push_back(cell);
            contents.push_back(cell->GetBlock());
        }
    eng::GameRng().ShuffleByKeys(contents);
    for (size_t i = 0; i < cells.size(); ++i) {
        BlockBase* b = contents[i];
        // Swap semantics: what stands there moves into the block's previous cell, and both get
        // a fall order, so the following FALL state plays the moves.
        if (b) main_.SetBlockPosition(b, cells[i]->fieldX, cells[i]->fieldY, false);
    }
}
