/*
 * Gathers the numbers, paths and version values that the rest of the game reads by name; the
 * constexpr ones are fixed at compile time, so changing one means rebuilding the code that
 * includes it.
 */
#pragma once
#include <string>

// The game's fixed numbers. Only BLOCK_FALL_SIDE changes at run time (the debug window flips it).
struct Config {
    static constexpr int APP_VERSION = 11;
    static inline const std::string APP_BUILD = "1.0.0";
    static constexpr int FRAME_RATE = 60;
    static constexpr int STAGE_RELEASE = 480;
    static constexpr int DISPLAY_REVIEW_AFTER_STAGE = 20;
    static inline const std::string STAGE_DATA_PATH = "StageData/";
    static constexpr int LIFE_RECOVERY_PRICE = 100;
    static constexpr int RETURN_GAME_PRICE = 100;
    static constexpr int LIFE_RECOVERY_INTERVAL = 30;  // minutes
    static constexpr int RETURN_GAME_ADD_TURN = 5;
    static constexpr int STAR_BONUS = 20;
    static constexpr int STAGE_CLEAR_BONUS_SPAN = 20;
    static constexpr int BLOCK_SCORE = 100;
    static constexpr int FIELD_HEIGHT = 9;
    static constexpr int FIELD_WIDTH = 9;
    // Being inline, this is one variable shared by all source files, so a flip made in one is seen
    // by the others.
    static inline bool BLOCK_FALL_SIDE = false;
    static constexpr int BLOCK_LINE_UP = 3;
    static constexpr int BLOCK_LINE_UP_ROW = 4;
    static constexpr int BLOCK_LINE_UP_BOMB = 5;
};
