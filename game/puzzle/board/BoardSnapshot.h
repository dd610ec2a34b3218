#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/support/Config.h"
#include "platform/Random.h"
#include "puzzle/board/StarGauge.h"
#include "puzzle/board/VictoryChecker.h"

// A plain copy of a still board (READY, nothing moving, its deadlock test done): every cell's
// block and state, the counters, the goals and stars, what stays queued across the turn, and the
// game generator. A headless board takes one to try moves from the same position.
struct BoardSnapshot {
    static constexpr int kCells = Config::FIELD_WIDTH * Config::FIELD_HEIGHT;
    static constexpr int CellIndex(int x, int y) { return x * Config::FIELD_HEIGHT + y; }

    struct Cell {
        // -1: no block.
        int16_t blockID = -1;
        int16_t hitPoint = 0;
        // -1: a normal cell.
        int16_t slotID = -1;
        // A boss cell hit this turn that has not acted yet.
        bool bossDamaged = false;
    };

    // x outer, y inner (CellIndex).
    std::array<Cell, kCells> cells{};
    int stageID = 0;
    int turnLimit = 0;
    int score = 0;
    bool checkTsumi = false;
    StarGauge starGauge;
    std::vector<VictoryGoal> goals;
    // Cells of the blocks still queued for breaking (turn-end targets), in queue order.
    std::vector<uint8_t> breakList;
    // The bosses' anchor cells, in the order they act.
    std::vector<uint8_t> bossList;
    eng::GameRandom rng;
    // A headless board's own item stock, by ItemState (Item1 .. Item4).
    std::array<int, 4> items{};
};
