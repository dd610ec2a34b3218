#include "puzzle/board/PuzzleTsumi.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/support/Loggeer.h"
#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

using Scan = BoardScan;

constexpr std::array<Direction, 4> kDirections{Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT};

// What a cell off the board reads as: no block, no leave.
constexpr Scan::Cell kOffBoard{};

const Scan::Cell& At(const Scan& scan, int x, int y) {
    return Scan::OnBoard(x, y) ? scan.at(Scan::Index(x, y)) : kOffBoard;
}

bool Exists(const Scan::Cell& c) { return c.blockFlags & Scan::kExists; }
bool SwappableBlock(const Scan::Cell& c) { return c.blockFlags & Scan::kSwap; }
// A swappable block in a cell that lets it be swapped.
bool SwappableInCell(const Scan::Cell& c) { return SwappableBlock(c) && (c.cellFlags & Scan::kSlotSwap); }
bool Matchable(const Scan::Cell& c) { return (c.blockFlags & Scan::kMatch) && (c.cellFlags & Scan::kSlotMatch); }
bool SameColour(const Scan::Cell& a, const Scan::Cell& b) { return Exists(a) && Exists(b) && a.colour == b.colour; }
bool IsPlainIn(const Scan::Cell& c) {
    return Exists(c) && (c.blockFlags & Scan::kPlainID) && (c.cellFlags & Scan::kSlotNormal);
}

// "(3, 5)": the cell counted from 1, as a person reads the board.
std::string Position(int x, int y) { return "(" + std::to_string(x + 1) + ", " + std::to_string(y + 1) + ")"; }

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

int PuzzleTsumi::CheckTsumi() {
    const Scan& scan = main_.TakeScan();
    std::array<int, BlockInfo::NORMAL_BLOCK_ID_MAX + 1> count{};
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            const Scan::Cell& c = At(scan, x, y);
            if (!Exists(c)) continue;
            if (IsPlainIn(c)) {
                count[c.plainID] += 1;
            } else if ((c.cellFlags & Scan::kSlotSwap) && (c.blockFlags & Scan::kTap)) {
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
            if (!Matchable(At(scan, x, y))) continue;
            for (Direction d : kDirections) {
                const char* pattern = nullptr;
                if (FindConnectBlock1(x, y, d, false, false, -1, -1))
                    pattern = "詰みチェック：●●○";
                else if (FindConnectBlock2(x, y, d))
                    pattern = "詰みチェック：●○●";
                else if (FindConnectBlock3(x, y, d))
                    pattern = "詰みチェック：■";
                if (pattern) {
                    Loggeer::DebugLog(std::string(pattern) + DirectionName(d) + " " + Position(x, y));
                    return 0;
                }
            }
        }

    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            if (has3 && CheckConnectSpace3Match(x, y)) {
                Loggeer::DebugLog("詰みチェック：3マッチシャッフル");
                return 1;
            }
            if (has4 && CheckConnectSpaceSquare(x, y)) {
                Loggeer::DebugLog("詰みチェック：4マッチシャッフル");
                return 1;
            }
        }
    Loggeer::DebugLog("詰みチェック：無理");
    return 2;
}

bool PuzzleTsumi::FindCombinablePair() {
    const Scan& scan = main_.scan();
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            const Scan::Cell& a = At(scan, x, y);
            if (!SwappableInCell(a)) continue;
            // Each pair once: the neighbour to the right and the one above.
            for (Direction d : {Direction::UP, Direction::RIGHT}) {
                const Scan::Cell& b = At(scan, x + StepX(d), y + StepY(d));
                if (!SwappableInCell(b)) continue;
                const auto ea = static_cast<BlockEffect>(a.effect), eb = static_cast<BlockEffect>(b.effect);
                if (PuzzleMain::CombineResult(ea, eb).first == 0 && PuzzleMain::CombineResult(eb, ea).first == 0)
                    continue;
                Loggeer::DebugLog(std::string("詰みチェック：合体") + DirectionName(d) + " " + Position(x, y));
                return true;
            }
        }
    return false;
}

bool PuzzleTsumi::FindConnectBlock1(int x, int y, Direction direction, bool last, bool search, int baseX, int baseY) {
    const Scan& scan = main_.scan();
    const Scan::Cell& target = At(scan, x, y);
    if (!Exists(target)) return false;
    int dx = StepX(direction), dy = StepY(direction);
    if (!last) {
        // target is A: B follows it, C after B.
        const Scan::Cell& b = At(scan, x + dx, y + dy);
        if (!SwappableBlock(b) || !Matchable(b) || !SameColour(b, target)) return false;
        if (!SwappableInCell(At(scan, x + 2 * dx, y + 2 * dy))) return false;
        return FindConnectBlock1(x + 2 * dx, y + 2 * dy, direction, true, false, x + dx, y + dy);
    }
    if (!search) {
        // target is C: one of its neighbours may move in and line up with A and B.
        for (Direction e : kDirections)
            if (FindConnectBlock1(x + StepX(e), y + StepY(e), e, true, true, baseX, baseY)) return true;
        return false;
    }
    // target is D, base is B.
    const Scan::Cell& base = At(scan, baseX, baseY);
    return SwappableInCell(target) && (x != baseX || y != baseY) && Matchable(target) && SameColour(target, base);
}

bool PuzzleTsumi::FindConnectBlock2(int x, int y, Direction direction) {
    const Scan& scan = main_.scan();
    const Scan::Cell& target = At(scan, x, y);
    if (!Exists(target)) return false;
    int dx = StepX(direction), dy = StepY(direction);
    const Scan::Cell& e = At(scan, x + 2 * dx, y + 2 * dy);
    if (!SwappableBlock(e) || !Matchable(e) || !SameColour(e, target)) return false;
    int mx = x + dx, my = y + dy;
    if (!SwappableInCell(At(scan, mx, my))) return false;
    // Across the line: below then above a horizontal gap, left then right of a vertical one.
    for (int side : {-1, 1}) {
        const Scan::Cell& s = dx != 0 ? At(scan, mx, my + side) : At(scan, mx + side, my);
        if (SwappableInCell(s) && Matchable(s) && SameColour(s, target)) return true;
    }
    return false;
}

bool PuzzleTsumi::FindConnectBlock3(int x, int y, Direction direction) {
    const Scan& scan = main_.scan();
    const Scan::Cell& target = At(scan, x, y);
    if (!Exists(target)) return false;
    // The quadrant of the square: UP up-left, DOWN down-right, LEFT down-left, RIGHT up-right.
    int dx = 0, dy = 0;
    switch (direction) {
        case Direction::UP: dx = -1, dy = 1; break;
        case Direction::DOWN: dx = 1, dy = -1; break;
        case Direction::LEFT: dx = -1, dy = -1; break;
        case Direction::RIGHT: dx = 1, dy = 1; break;
        default: return false;
    }
    const Scan::Cell& p = At(scan, x, y + dy);
    if (!SwappableBlock(p) || !Matchable(p) || !SameColour(p, target)) return false;
    const Scan::Cell& q = At(scan, x + dx, y);
    if (!Matchable(q) || !SameColour(q, target)) return false;
    if (!SwappableInCell(At(scan, x + dx, y + dy))) return false;
    auto fills = [&](int sx, int sy) {
        const Scan::Cell& s = At(scan, sx, sy);
        return SwappableInCell(s) && Matchable(s) && SameColour(s, target);
    };
    return fills(x + 2 * dx, y + dy) || fills(x + dx, y + 2 * dy);
}

bool PuzzleTsumi::TakesPart(int x, int y) const {
    if (!Scan::OnBoard(x, y)) return false;
    const Scan::Cell& c = main_.scan().at(Scan::Index(x, y));
    // An empty cell only where a block may stand: a state that holds nothing stays empty.
    if (!Exists(c)) return c.cellFlags & Scan::kSlotFall;
    return IsPlainIn(c);
}

bool PuzzleTsumi::CheckConnectSpace3Match(int x, int y) {
    auto line = [&](int dx, int dy) {
        for (int i = 0; i < 3; ++i)
            if (!TakesPart(x + i * dx, y + i * dy)) return false;
        return true;
    };
    return line(0, 1) || line(1, 0);
}

bool PuzzleTsumi::CheckConnectSpaceSquare(int x, int y) {
    return TakesPart(x, y) && TakesPart(x + 1, y) && TakesPart(x, y + 1) && TakesPart(x + 1, y + 1);
}

void PuzzleTsumi::TsumiProcess() {
    int n = 0;
    int r = 0;
    ++main_.shuffleCount;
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
    main_.TakeScan();
    std::vector<BlockSlot*> cells;
    std::vector<BlockBase*> contents;
    for (int y = 0; y < PuzzleMain::H; ++y)
        for (int x = 0; x < PuzzleMain::W; ++x) {
            if (!TakesPart(x, y)) continue;
            BlockSlot* cell = main_.SlotAt(x, y);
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
