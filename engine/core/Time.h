#pragma once

namespace eng {

// The game's only clock: a fixed step at the capped frame rate.
inline constexpr int kFrameRate = 60;
inline constexpr double kFrameSeconds = 1.0 / kFrameRate;

// The portrait canvas every layout is written in.
inline constexpr float kCanvasWidth = 1080.f;
inline constexpr float kCanvasHeight = 1920.f;

}  // namespace eng
