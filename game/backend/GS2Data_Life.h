#pragma once
#include <functional>
#include <optional>
#include <string>

#include "backend/GS2Client.h"
#include "core/Component.h"
#include "core/Routine.h"
#include "gamebackend/Models.h"

// The player's lives: the cached stamina "life", counted down locally so the header and the
// refill dialog can show lives and a timer every frame without asking the service. Static
// operations on the bank's cache; without a record the player has 0 lives.
class GS2Data_Life : public eng::Component {
public:
    // Shown before any stamina was read.
    static constexpr const char* kNoTimerText = "--:--";

    // None until the first successful read.
    std::optional<gamebackend::Stamina> lifeData;
    // A stage is being played: quitting the app now costs a life. The puzzle screen raises it when
    // a play starts and drops it at the clear; a lost life drops it too.
    bool stagePlaying = false;

    static GS2Data_Life* Current();

    // Reads the stamina; a failed read keeps what was cached.
    static eng::Routine UpdateLifeData();
    static eng::Routine GetLifeData(std::function<void(const std::optional<gamebackend::Stamina>&)> callback,
                                    bool isUpdate);
    // "mm:ss" to the next recovery (hours dropped), "MAX" when full. Applies at most one due
    // recovery to the cache per call.
    static std::string GetNextRecoveryTime();
    static void SetLifeData(const gamebackend::Stamina& data);
    static bool CheckForLife();
    static bool IsLifeMax();
    // Spends a life without waiting; the service's stamina then replaces the cache.
    static void LifeLose();
    // The refill for coins, then fresh coins, then fresh lives. `callback`, when given, gets the
    // refill's record after both reads: its error when the refill was refused.
    static eng::Routine LifeRecovery(std::function<void(const GS2Client::EmptyRecord&)> callback = {});
    static void SetStagePlaying(bool playing);

    void OnApplicationQuit() override;
};
