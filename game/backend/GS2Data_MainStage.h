#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Routine.h"
#include "gamebackend/Models.h"

// The cache of the two stage-progress counters on the backend: stages cleared
// ("MainStageLimit1", up to Config::STAGE_RELEASE) and stars toward the star bonus
// ("ClearStarCount", up to Config::STAR_BONUS). Static operations on the bank's cache; without a
// bank or a record the counts are 0 and the next stage is 1.
class GS2Data_MainStage : public eng::Component {
public:
    static constexpr const char* kLimitNamespace = "MainStageLimit";
    static constexpr const char* kLimitName = "MainStageLimit";
    static constexpr const char* kClearCounter = "MainStageLimit1";
    static constexpr const char* kStarCounter = "ClearStarCount";

    // None until read. Only the count is used.
    std::optional<gamebackend::Counter> clearStageData;
    std::optional<gamebackend::Counter> starCountData;

    static GS2Data_MainStage* Current();

    static int GetClearStage();
    // 1 to 480: the clear count + 1, 1 without a record, and 480 stays 480.
    static int GetNextStage();
    static int GetClearStar();

    // Reads both counters; one the service does not return keeps its record.
    static eng::Routine UpdateData();
    // Clear counter + 1. `succeeded`, when given, tells whether the service counted (a refusal
    // leaves the cached record as it was).
    static eng::Routine CountUp(bool* succeeded = nullptr);
    // Star counter + starCount, never past Config::STAR_BONUS; no request once it is there.
    static eng::Routine StarCountUp(int starCount);
    // Sets the counter back through its exchange, then reads both again.
    static eng::Routine ResetCounter();
    static eng::Routine ResetStarCounter();
    // The cached clear count, local only.
    static void Debug_SetCount(int c);
};
