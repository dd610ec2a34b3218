#pragma once

// The live volumes and mutes of the sound. The mutes are the settings dialog's switches and are
// kept in the player record; the music volume itself is fixed (SoundManager::kMusicVolume).
struct SoundOption {
    float volumeSE = 1;
    float volumeBGM = 1;
    bool muteSE = false;
    bool muteBGM = false;
};
