// Matching: lines and squares, the chain reaction on neighbours, and the special blocks a match
// leaves behind.
#include <algorithm>
#include <array>

#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

void AddUnique(std::vector<BlockBase*>& list, BlockBase* b) {
    if (b && std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

// Right, left, up, down.
constexpr std::array<Direction, 4> kNeighbours{Direction::RIGHT, Direction::LEFT, Direction::UP, Direction::DOWN};

}  // namespace

bool PuzzleMain::CanMatchBlock(BlockBase* b) const {
    if (!b || !b->IsPlayable() || !b->CheckBreakType(BreakType::Normal) || !b->IsMatch()) return false;
    BlockSlot* cell = b->GetSlot();
    return cell && cell->IsSlotMatch();
}

bool PuzzleMain::CanJoinMatch(BlockBase* b, ElementType color) const {
    if (!b || !b->IsPlayable() || !b->IsMatch() || !b->CheckElementType(color)) return false;
    BlockSlot* cell = b->GetSlot();
    return cell && cell->IsSlotMatch();
}

std::vector<BlockBase*> PuzzleMain::FindMatchHorizontal(int x, int y) const {
    BlockBase* start = BlockAt(x, y);
    if (!CanMatchBlock(start)) return {};
    ElementType color = start->GetElementType();
    int left = x, right = x;
    while (CanJoinMatch(BlockAt(left - 1, y), color)) --left;
    while (CanJoinMatch(BlockAt(right + 1, y), color)) ++right;
    if (right - left + 1 < Config::BLOCK_LINE_UP) return {};
    std::vector<BlockBase*> run;
    for (int i = left; i <= right; ++i) run.push_back(BlockAt(i, y));
    return run;
}

std::vector<BlockBase*> PuzzleMain::FindMatchVertical(int x, int y) const {
    BlockBase* start = BlockAt(x, y);
    if (!CanMatchBlock(start)) return {};
    ElementType color = start->GetElementType();
    int bottom = y, top = y;
    while (CanJoinMatch(BlockAt(x, bottom - 1), color)) --bottom;
    while (CanJoinMatch(BlockAt(x, top + 1), color)) ++top;
    if (top - bottom + 1 < Config::BLOCK_LINE_UP) return {};
    std::vector<BlockBase*> run;
    for (int i = bottom; i <= top; ++i) run.push_back(BlockAt(x, i));
    return run;
}

std::vector<BlockBase*> PuzzleMain::FindMatchSquare(int x, int y, bool first) const {
    BlockBase* start = BlockAt(x, y);
    if (!CanMatchBlock(start)) return {};
    ElementType color = start->GetElementType();
    std::vector<BlockBase*> square;
    // Column by column; within a column the reading stops at the first block that cannot join.
    for (int cx = x; cx <= x + 1; ++cx)
        for (int cy = y; cy <= y + 1; ++cy) {
            BlockBase* b = BlockAt(cx, cy);
            if (!CanJoinMatch(b, color)) break;
            square.push_back(b);
        }
    if (square.size() < 4) square.clear();
    if (!first) return square;
    const std::array<std::pair<int, int>, 3> others{{{x - 1, y}, {x, y - 1}, {x - 1, y - 1}}};
    for (auto [ox, oy] : others) {
        BlockBase* corner = BlockAt(ox, oy);
        if (!corner || !corner->CheckElementType(color)) continue;
        std::vector<BlockBase*> more = FindMatchSquare(ox, oy, false);
        if (more.size() == 4) square.insert(square.end(), more.begin(), more.end());
    }
    return square;
}

void PuzzleMain::ChainReaction(BlockBase* matched) {
    BlockSlot* cell = matched->GetSlot();
    if (cell && matched->CheckBreakType(BreakType::Normal)) {
        ElementType color = matched->GetElementType();
        for (Direction d : kNeighbours) {
            BlockSlot* next = SlotAt(cell->fieldX + StepX(d), cell->fieldY + StepY(d));
            BlockBase* neighbour = next ? next->GetBlock() : nullptr;
            // An empty neighbouring cell is not looked at, whatever its state.
            if (!neighbour) continue;
            if (!next->IsSlotNormal() && next->CheckSlotBreakType(SlotBreakType::Chain)) {
                victoryChecker.CheckSlot(next);
                next->SetSlotData(-1);
            } else if (neighbour->CheckBreakType(BreakType::Chain)) {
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

void PuzzleMain::FreeSpecialCell(int x, int y) {
    BlockSlot* cell = SlotAt(x, y);
    if (!cell || cell->IsSlotNormal() || !cell->CheckSlotBreakType(SlotBreakType::InBlock)) return;
    victoryChecker.CheckSlot(cell);
    cell->SetSlotData(-1);
}

bool PuzzleMain::DoMatchPoint(int x, int y) {
    if (!BlockAt(x, y)) return false;
    std::vector<BlockBase*> h = FindMatchHorizontal(x, y);
    std::vector<BlockBase*> v = FindMatchVertical(x, y);
    std::vector<BlockBase*> s = FindMatchSquare(x, y, true);
    std::vector<BlockBase*> matched;
    for (auto* list : {&h, &v, &s})
        for (BlockBase* b : *list) AddUnique(matched, b);
    int special = 0;
    if (h.size() >= Config::BLOCK_LINE_UP && v.size() >= Config::BLOCK_LINE_UP)
        special = BlockInfo::RandomRowBlock();
    else if (h.size() >= Config::BLOCK_LINE_UP_BOMB || v.size() >= Config::BLOCK_LINE_UP_BOMB)
        special = BlockInfo::CROSS_BLOCK_ID;
    else if (s.size() >= 4)
        special = BlockInfo::BOMB_BLOCK_ID;
    else if (h.size() == Config::BLOCK_LINE_UP_ROW || v.size() == Config::BLOCK_LINE_UP_ROW)
        special = BlockInfo::RandomRowBlock();
    BlockBase* made = nullptr;
    if (special) {
        FreeSpecialCell(x, y);
        made = CreateBlock(special, x, y);
    }
    if (matched.empty()) return false;
    for (BlockBase* b : matched) ChainReaction(b);
    if (made) {
        BlockSlot* cell = SlotAt(x, y);
        // The matched block standing there stays queued and breaks without a cell.
        if (BlockBase* old = cell->GetBlock()) {
            Loggeer::DebugLog("なにかある : " + made->blockData.blockName);
            old->SetSlot(nullptr);
        }
        LinkBlock(cell, made);
    }
    return true;
}

bool PuzzleMain::DoMatchAll() {
    std::array<std::array<BlockBase*, H>, W> made{};
    std::vector<BlockBase*> matched;
    // Blocks of squares that made a bomb in this pass: an overlapping square (a 2 x 3 area) is
    // the same match and makes no second bomb.
    std::vector<BlockBase*> bombed;
    auto madeAt = [&made](BlockBase* b) {
        BlockSlot* s = b->GetSlot();
        return s ? made[static_cast<size_t>(s->fieldX)][static_cast<size_t>(s->fieldY)] : nullptr;
    };
    auto make = [&](int id, int x, int y) {
        if (!PuzzleLayout::OnBoard(x, y)) return;
        FreeSpecialCell(x, y);
        made[static_cast<size_t>(x)][static_cast<size_t>(y)] = CreateBlock(id, x, y);
    };
    // One line: the crossing test at each of its blocks, then a rocket or cross at its middle.
    auto serveLine = [&](const std::vector<BlockBase*>& line, bool horizontal, int x, int y) {
        bool served = false;
        for (BlockBase* b : line) {
            AddUnique(matched, b);
            if (madeAt(b)) {
                served = true;
                continue;
            }
            BlockSlot* s = b->GetSlot();
            auto across =
                horizontal ? FindMatchVertical(s->fieldX, s->fieldY) : FindMatchHorizontal(s->fieldX, s->fieldY);
            if (across.size() >= Config::BLOCK_LINE_UP) {
                make(BlockInfo::RandomRowBlock(), s->fieldX, s->fieldY);
                served = true;
                break;
            }
        }
        if (served || line.size() < Config::BLOCK_LINE_UP_ROW) return;
        int id = line.size() >= Config::BLOCK_LINE_UP_BOMB ? BlockInfo::CROSS_BLOCK_ID : BlockInfo::RandomRowBlock();
        int middle = (static_cast<int>(line.size()) - 1) / 2;
        if (horizontal)
            make(id, x + middle, y);
        else
            make(id, x, y + middle);
    };
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockBase* b = BlockAt(x, y);
            if (!b || b->IsBindBlock()) continue;
            serveLine(FindMatchHorizontal(x, y), true, x, y);
            serveLine(FindMatchVertical(x, y), false, x, y);
            std::vector<BlockBase*> square = FindMatchSquare(x, y, true);
            bool served = false;
            for (BlockBase* sb : square) {
                AddUnique(matched, sb);
                served = served || madeAt(sb) || std::find(bombed.begin(), bombed.end(), sb) != bombed.end();
            }
            if (!served && square.size() >= 4) {
                make(BlockInfo::BOMB_BLOCK_ID, x, y);
                bombed.insert(bombed.end(), square.begin(), square.end());
            }
            // A bottom-leaver on the bottom row leaves the board, match or not.
            if (y == 0 && b->CheckBreakType(BreakType::Buttom) && b->IsPlayable()) {
                b->LaunchDarma();
                BreakBlock(b);
            }
        }
    for (BlockBase* b : matched) ChainReaction(b);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (BlockBase* n = made[static_cast<size_t>(x)][static_cast<size_t>(y)]) {
                BlockSlot* cell = SlotAt(x, y);
                if (BlockBase* old = cell->GetBlock()) old->SetSlot(nullptr);
                LinkBlock(cell, n);
            }
    return !matched.empty();
}

std::vector<BlockBase*> PuzzleMain::FindMatchAll() const {
    std::vector<BlockBase*> all;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockBase* start = BlockAt(x, y);
            if (!CanMatchBlock(start)) continue;
            ElementType color = start->GetElementType();
            // Runs extend only right and up from the starting block.
            int right = 1;
            while (CanJoinMatch(BlockAt(x + right, y), color)) ++right;
            if (right >= Config::BLOCK_LINE_UP)
                for (int i = 0; i < right; ++i) AddUnique(all, BlockAt(x + i, y));
            int up = 1;
            while (CanJoinMatch(BlockAt(x, y + up), color)) ++up;
            if (up >= Config::BLOCK_LINE_UP)
                for (int i = 0; i < up; ++i) AddUnique(all, BlockAt(x, y + i));
            for (BlockBase* b : FindMatchSquare(x, y, true)) AddUnique(all, b);
        }
    return all;
}
