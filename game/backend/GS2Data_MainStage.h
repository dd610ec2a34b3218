#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Routine.h"

// Stand-in controls: a count-up the service refuses, and frames each request takes.
struct MainStageStandIn {
    bool countUpFails = false;
    int requestFrames = 0;
};

// The cache of the two stage-progress counters on the backend: stages cleared ("MainStageLimit1")
// and stars toward the star bonus ("ClearStarCount").
//
// Until the backend client is in, this is a stand-in: nothing is read from a service, so the cache
// stays empty (counts 0, next stage 1) and every call ends at once as done. A record put in by a
// test is counted up and reset the way the service would.
class GS2Data_MainStage : public eng::Component {
public:
    // A counter as the game reads it: only its count.
    struct CounterRecord {
        int count = 0;
    };
    // None until read.
    static inline std::optional<CounterRecord> clearStageData;
    static inline std::optional<CounterRecord> starCountData;

    // 0 without a record.
    static int GetClearStage();
    // 1 to 480: the clear count + 1, 1 without a record, and 480 stays 480.
    static int GetNextStage();
    static int GetClearStar();

    static eng::Routine UpdateData();
    // Clear counter + 1. `succeeded`, when given, tells whether the service counted (a failure
    // leaves the cached record as it was).
    static eng::Routine CountUp(bool* succeeded = nullptr);
    // Star counter + starCount, never past Config::STAR_BONUS.
    static eng::Routine StarCountUp(int starCount);
    static eng::Routine ResetCounter();
    static eng::Routine ResetStarCounter();
    // The cached clear count, local only.
    static void Debug_SetCount(int c);

    static inline MainStageStandIn standIn;
    // Empties the cache and the stand-in controls (tests).
    static void ResetForTest();
};
