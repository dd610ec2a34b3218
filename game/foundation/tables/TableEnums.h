#pragma once

// Enumerations stored as integers in the master tables; the values are the tables' own.

// A block's colour.
enum class ElementType : int { Red = 0, Blue = 1, Yellow = 2, Green = 3, Purple = 4, Orange = 5, None = 6 };
inline constexpr int kElementTypeCount = 7;

// How a block is broken.
enum class BreakType : int { Normal = 0, Chain = 1, Unbreakable = 2, Buttom = 3, Tap = 4, Item = 5 };
inline constexpr int kBreakTypeCount = 6;

// When a block's effect fires.
enum class EffectTiming : int { None = 0, Break = 1, Turn = 2, Chain = 3 };
inline constexpr int kEffectTimingCount = 4;

// What a block does when its effect fires.
enum class BlockEffect : int {
    None = 0,
    Vertical = 1,
    VerBomb = 2,
    Horizontal = 3,
    HorBomb = 4,
    Cross = 5,
    CrossBomb = 6,
    Bomb = 7,
    BigBomb = 8,
    Mirror = 9,
    Destroyer = 10,
    Increase = 11,
    Hell = 12,
    BossMoveH = 13,
    BossMoveHV = 14,
    BossWarp = 15,
    BossCreateBlock = 16,
};
inline constexpr int kBlockEffectCount = 17;

// How a cell state is cleared: with the block on it, or by a neighbouring match.
enum class SlotBreakType : int { InBlock = 0, Chain = 1 };
inline constexpr int kSlotBreakTypeCount = 2;

// The kind of one stage goal; None marks an empty goal position.
enum class VictoryTarget : int { None = 0, Block = 1, Slot = 2 };
inline constexpr int kVictoryTargetCount = 3;

// The face shown with a stage event's line.
enum class FaceAnimState : int {
    None = 0,
    A1 = 1,
    A2 = 2,
    A3 = 3,
    A4 = 4,
    A5 = 5,
    A6 = 6,
    A7 = 7,
    A8 = 8,
    A9 = 9,
    A10 = 10
};
inline constexpr int kFaceAnimStateCount = 11;
