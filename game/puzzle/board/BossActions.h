#pragma once
#include <cstdint>
#include <vector>

#include "core/Handle.h"
#include "core/Routine.h"
#include "puzzle/board/BlockBase.h"

class PuzzleMain;

// What a hurt boss does once the cascade is over: shake, then move one cell, jump to a free
// area, or drop a block. Every routine runs on PuzzleMain's component; `anchor` is the boss's
// bottom-left cell (its bossList entry).
class BossActions {
public:
    // Every hurt, living boss acts in turn; needBossEffect is cleared at the end.
    static eng::Routine ApplyBossEffect(eng::Handle<PuzzleMain> main);
    static eng::Routine EffectBossMove(eng::Handle<PuzzleMain> main, BlockRef anchor);
    static eng::Routine EffectBossWarp(eng::Handle<PuzzleMain> main, BlockRef anchor);
    static eng::Routine EffectBossCreateBlock(eng::Handle<PuzzleMain> main);
    // A cell a boss may take: empty, or a block below id 10 on a cell without a state.
    static bool IsBossMoveBlock(const PuzzleMain& main, int x, int y);

    // The bosses the dispatcher has fired in the current frame.
    struct Fired {
        uint64_t frame = 0;
        std::vector<BlockRef> anchors;
    };
    // The dispatcher may fire a boss's effect from any of its cells, several in one step: a boss
    // acts once per step, from its anchor, and never once it is destroyed. Not waited for, and
    // no shake first.
    static void FireFromEffect(PuzzleMain& main, Fired& fired, BlockBase* cell);
};
