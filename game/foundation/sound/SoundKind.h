#pragma once

// What a pooled player plays; the values are the ones older data uses.
enum class SoundKind {
    SE = 0,
    BGM = 1,
    VOICE = 2,
};
