#pragma once
#include <cmath>

#include "core/Math.h"
#include "foundation/support/Config.h"

// Where the board sits, in one place. The model works in board-local units: the board's centre
// is the origin and y grows upward, so cell (x, y) is at ((2x - 8) * 55, (2y - 8) * 55). The
// engine's transforms and the pointer use canvas units with y down; these convert.
struct PuzzleLayout {
    // Cell size in canvas units.
    static constexpr float kBlockSize = 110;
    // The board's centre on the 1080 x 1920 canvas: the HUD's board picture rests 150 units
    // below the canvas centre.
    static constexpr eng::Vec2 kBoardCentre{540, 1110};
    // Blocks at or above this local y are outside the board (spawned above it) and hidden.
    static constexpr float kHiddenFromY = 540;

    static constexpr bool OnBoard(int x, int y) {
        return x >= 0 && x < Config::FIELD_WIDTH && y >= 0 && y < Config::FIELD_HEIGHT;
    }
    static constexpr eng::Vec2 CellLocal(int x, int y) {
        return {(2 * x - Config::FIELD_WIDTH + 1) * kBlockSize / 2,
                (2 * y - Config::FIELD_HEIGHT + 1) * kBlockSize / 2};
    }
    static constexpr eng::Vec2 LocalToCanvas(eng::Vec2 local) {
        return {kBoardCentre.x + local.x, kBoardCentre.y - local.y};
    }
    static constexpr eng::Vec2 CellCanvas(int x, int y) { return LocalToCanvas(CellLocal(x, y)); }
    // Board-local position as an engine transform position under a board layer (y down).
    static constexpr eng::Vec2 ToTransform(eng::Vec2 local) { return {local.x, -local.y}; }
    static constexpr eng::Vec2 FromTransform(eng::Vec2 position) { return {position.x, -position.y}; }

    // The cell under a canvas point; false off the board.
    static bool CanvasToCell(eng::Vec2 canvas, int& x, int& y) {
        float lx = canvas.x - kBoardCentre.x + Config::FIELD_WIDTH * kBlockSize / 2;
        float ly = kBoardCentre.y - canvas.y + Config::FIELD_HEIGHT * kBlockSize / 2;
        if (lx < 0 || ly < 0) return false;
        x = static_cast<int>(std::floor(lx / kBlockSize));
        y = static_cast<int>(std::floor(ly / kBlockSize));
        return OnBoard(x, y);
    }
};
