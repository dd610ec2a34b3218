#pragma once
#include <string>

// The story chosen in the album for replay; the story screen reads it at its set-up and empties it.
struct AlbumSelectData {
    static inline std::string nextADV;
};
