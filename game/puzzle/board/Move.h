#pragma once
#include <cstdint>

#include "puzzle/board/PuzzleEnums.h"

// One move of the player as a value: swipe the block of cell (x, y) onto its neighbour in
// `direction`, tap the block of cell (x, y), or use an item on cell (x, y). The screen's touches,
// a bot and a replay all reach the board as these.
struct Move {
    enum class Kind : uint8_t { Swap, Tap, Item };

    Kind kind = Kind::Tap;
    int8_t x = 0;
    int8_t y = 0;
    // Swap: toward the neighbour (UP is y + 1).
    Direction direction = Direction::NONE;
    // Item: which one.
    ItemState item = ItemState::None;

    static constexpr Move Swap(int x, int y, Direction d) {
        return {Kind::Swap, static_cast<int8_t>(x), static_cast<int8_t>(y), d, ItemState::None};
    }
    static constexpr Move Tap(int x, int y) {
        return {Kind::Tap, static_cast<int8_t>(x), static_cast<int8_t>(y), Direction::STATIONARY, ItemState::None};
    }
    static constexpr Move UseItem(ItemState item, int x, int y) {
        return {Kind::Item, static_cast<int8_t>(x), static_cast<int8_t>(y), Direction::STATIONARY, item};
    }
    bool operator==(const Move&) const = default;
};
