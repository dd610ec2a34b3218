/*
 * Draws block ids from the shared game generator and maps an element to its mirror block's id.
 */
#include "puzzle/board/BlockInfo.h"

#include "platform/Random.h"

int BlockInfo::RandomNormalBlock() { return eng::GameRng().Range(1, NORMAL_BLOCK_ID_MAX + 1); }

int BlockInfo::RandomRowBlock() { return eng::GameRng().Range(0, 2) == 0 ? ROW_BLOCK_ID_A : ROW_BLOCK_ID_B; }

int BlockInfo::RandomBaloon() { return eng::GameRng().Range(505, 512); }

int BlockInfo::GetMirrorBlockID(ElementType type) {
    int v = static_cast<int>(type);
    if (v >= static_cast<int>(ElementType::Red) && v <= static_cast<int>(ElementType::Orange))
        return MIRROR_BLOCK_ID_BASE + v;
    // An element outside Red to Orange gets plain block 1, not a mirror.
    return 1;
}
