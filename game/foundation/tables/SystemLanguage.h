#pragma once

// The display languages the game has, with the engine-wide numbers older code and data use.
enum class SystemLanguage {
    English = 10,
    Japanese = 22,
};
