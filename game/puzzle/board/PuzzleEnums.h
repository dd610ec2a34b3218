#pragma once
#include "core/Math.h"

// The puzzle's shared enumerations and the block order record. The table enumerations
// (ElementType, BreakType, EffectTiming, BlockEffect, SlotBreakType) live with the tables in
// foundation/tables/TableEnums.h.

// A finished gesture, and a step on the board (y grows upward).
enum class Direction : int { NONE = 0, STATIONARY = 1, UP = 2, DOWN = 3, LEFT = 4, RIGHT = 5 };

// Strength of the board shake.
enum class BoardShakeForce : int { NONE = 0, ONE = 1, TWO = 2, THREE = 3 };

enum class PuzzleState : int {
    NONE = 0,
    LOADING = 1,
    READY = 2,
    SWAP = 3,
    DELETE = 4,
    FALL = 5,
    TURN_EFFECT = 6,
    BOSS_EFFECT = 7,
    TURN_END = 8,
    ITEM = 9,
    CLEAR = 10,
    FAILED = 11,
    FAILED_FATAL = 12,
    HELL = 13,
    SHUFFLE = 14,
};
const char* ToString(PuzzleState state);

// The in-puzzle items; the values are item table ids.
enum class ItemState : int { None = -1, Item1 = 3, Item2 = 4, Item3 = 5, Item4 = 6 };

// A queued movement order of a block. `pos` is the target in board-local units (y up);
// `counter` is kept for the record and never read.
enum class OrderType : int { Created = 0, Swap = 1, Fall = 2, Delete = 3 };
struct Order {
    OrderType type = OrderType::Created;
    eng::Vec2 pos;
    int counter = 0;
};

// One step in a direction, as (dx, dy) with y up.
inline constexpr int StepX(Direction d) { return d == Direction::RIGHT ? 1 : d == Direction::LEFT ? -1 : 0; }
inline constexpr int StepY(Direction d) { return d == Direction::UP ? 1 : d == Direction::DOWN ? -1 : 0; }
