#pragma once
#include <functional>
#include <string>

#include "core/Routine.h"

// What the player record asks of the stage counters and wallets that the backend layer keeps.
// The backend fills these when its cache comes up (GS2DataBank::Awake); while a slot is empty
// a count does not happen, the next stage is 1 and a spend reports failure.
struct PlayerProgress {
    // Counts one clear; `counted` tells whether the backend took it.
    std::function<eng::Routine(bool* counted)> countUpClear;
    std::function<eng::Routine(int star)> countUpStars;
    std::function<int()> clearedStages;
    std::function<int()> nextStage;
    std::function<eng::Routine()> resetCounters;
    std::function<eng::Routine(std::function<void(bool)> done, std::string wallet, int value)> spendWallet;
};
