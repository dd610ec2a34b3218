#pragma once

// The puzzle screen's own state: the engine is stepped only in PLAY.
enum class GameState : int {
    NONE = 0,
    LOADING = 1,
    READY = 2,
    PLAY = 3,
    CLEAR = 4,
    GAMEOVER = 5,
    POUSE = 6,
};

inline const char* ToString(GameState state) {
    switch (state) {
        case GameState::NONE: return "NONE";
        case GameState::LOADING: return "LOADING";
        case GameState::READY: return "READY";
        case GameState::PLAY: return "PLAY";
        case GameState::CLEAR: return "CLEAR";
        case GameState::GAMEOVER: return "GAMEOVER";
        case GameState::POUSE: return "POUSE";
    }
    return "?";
}
