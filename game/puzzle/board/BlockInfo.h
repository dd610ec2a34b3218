#pragma once
#include "foundation/tables/TableEnums.h"

// Block ids the code gives a meaning, and the random block picks (all from the game generator).
class BlockInfo {
public:
    static constexpr int NORMAL_BLOCK_ID_MAX = 6;
    static constexpr int BOX_LV1_BLOCK_ID = 501;
    static constexpr int BOX_LV2_BLOCK_ID = 502;
    static constexpr int BOX_LV3_BLOCK_ID = 503;
    static constexpr int STONE_BLOCK_ID = 504;
    static constexpr int BOMB_BLOCK_ID = 10;
    static constexpr int CROSS_BLOCK_ID = 13;
    static constexpr int BLOCK_BOMB_LENGTH = 3;
    static constexpr int BLOCK_BIGBOMB_LENGTH = 7;

    // Row rockets; mirrors are 14 + the colour.
    static constexpr int ROW_BLOCK_ID_A = 11;
    static constexpr int ROW_BLOCK_ID_B = 12;
    static constexpr int MIRROR_BLOCK_ID_BASE = 14;
    // Results of the special-block combinations.
    static constexpr int BIGBOMB_BLOCK_ID = 50;
    static constexpr int CROSSBOMB_BLOCK_ID = 53;
    static constexpr int DESTROYER_BLOCK_ID = 54;
    // Board-file codes: an empty cell, and a cell drawn from the generation row.
    static constexpr int EMPTY_BLOCK_ID = 1000;
    static constexpr int RANDOM_BLOCK_ID = 1001;
    static constexpr int BOSS_BLOCK_ID_MIN = 800;
    static constexpr int BOSS_BLOCK_ID_MAX = 999;

    static int RandomNormalBlock();
    static int RandomRowBlock();
    static int RandomBaloon();
    static int GetMirrorBlockID(ElementType type);
    static bool IsNormalBlockID(int id) { return id >= 1 && id <= NORMAL_BLOCK_ID_MAX; }
};
