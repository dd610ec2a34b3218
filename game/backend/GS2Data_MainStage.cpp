/*
 * Mirrors two progress counters kept by the service: cleared stages and bonus stars. Reads and
 * count-ups go through the two helpers, and the counter the service returns replaces the cached
 * one, so apart from the debug setter nothing is added up locally. The getters work on the cache
 * alone and can be called at any time, but show progress only after UpdateData or a count-up has
 * succeeded.
 */
#include "backend/GS2Data_MainStage.h"

#include <algorithm>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "foundation/support/Config.h"

namespace {

// The counter's record from the service, or none when it did not answer with one.
eng::Routine ReadCounter(const char* counterName, std::optional<gamebackend::Counter>& read) {
    // `read` belongs to the calling coroutine, so callers must await this routine to its end
    // before using or dropping it.
    co_await GS2Client::GetLimitCounter([&read](const GS2Client::CounterRecord& record) { read = record.result; },
                                        GS2Data_MainStage::kLimitNamespace, GS2Data_MainStage::kLimitName, counterName);
}

eng::Routine CountUpCounter(const char* counterName, int value, int maxValue,
                            std::optional<gamebackend::Counter>& counted) {
    // `maxValue` goes to the service with the request; `counted` stays empty when no counter comes
    // back.
    co_await GS2Client::LimitCountUp([&counted](const GS2Client::CounterRecord& record) { counted = record.result; },
                                     GS2Data_MainStage::kLimitNamespace, GS2Data_MainStage::kLimitName, counterName,
                                     value, maxValue);
}

}  // namespace

GS2Data_MainStage* GS2Data_MainStage::Current() {
    GS2DataBank* bank = GS2DataBank::Instance();
    return bank ? bank->mainStageData.Get() : nullptr;
}

int GS2Data_MainStage::GetClearStage() {
    const GS2Data_MainStage* cache = Current();
    return cache && cache->clearStageData ? static_cast<int>(cache->clearStageData->count) : 0;
}

int GS2Data_MainStage::GetNextStage() {
    const int c = GetClearStage();
    if (c == Config::STAGE_RELEASE) return c;
    const GS2Data_MainStage* cache = Current();
    // A count of 12 gives stage 13, and a count of 0 gives 1, the same as no record. The clamp
    // also holds a count beyond the last released stage to that stage.
    return cache && cache->clearStageData ? std::clamp(c + 1, 1, Config::STAGE_RELEASE) : 1;
}

int GS2Data_MainStage::GetClearStar() {
    const GS2Data_MainStage* cache = Current();
    return cache && cache->starCountData ? static_cast<int>(cache->starCountData->count) : 0;
}

eng::Routine GS2Data_MainStage::UpdateData() {
    std::optional<gamebackend::Counter> cleared;
    co_await ReadCounter(kClearCounter, cleared);
    // Each result is stored on its own, so a failed clear read does not hold up the star read. The
    // cache is fetched anew after each wait.
    if (GS2Data_MainStage* cache = Current(); cache && cleared) cache->clearStageData = cleared;
    std::optional<gamebackend::Counter> stars;
    co_await ReadCounter(kStarCounter, stars);
    if (GS2Data_MainStage* cache = Current(); cache && stars) cache->starCountData = stars;
}

eng::Routine GS2Data_MainStage::CountUp(bool* succeeded) {
    std::optional<gamebackend::Counter> counted;
    co_await CountUpCounter(kClearCounter, 1, Config::STAGE_RELEASE, counted);
    if (GS2Data_MainStage* cache = Current(); cache && counted) cache->clearStageData = counted;
    // Written after the wait, so the caller's bool must outlive this routine.
    if (succeeded) *succeeded = counted.has_value();
}

eng::Routine GS2Data_MainStage::StarCountUp(int starCount) {
    // Works from the cached count, where an unread counter passes for 0. If the bonus were 20, 18
    // stars plus 3 would send 2, and at 20 nothing would be sent.
    const int current = GetClearStar();
    if (current >= Config::STAR_BONUS) co_return;
    // The last clear before the bonus fills the counter exactly.
    if (current + starCount > Config::STAR_BONUS) starCount = Config::STAR_BONUS - current;
    std::optional<gamebackend::Counter> counted;
    co_await CountUpCounter(kStarCounter, starCount, Config::STAR_BONUS, counted);
    if (GS2Data_MainStage* cache = Current(); cache && counted) cache->starCountData = counted;
}

eng::Routine GS2Data_MainStage::ResetCounter() {
    // Whether the reset took is seen in the count read afterwards.
    co_await GS2Client::AddReward([](bool) {}, "ResetMainStage", 1);
    // The exchange returns no counter to store, so the cache shows the old count until this read
    // succeeds.
    co_await UpdateData();
}

eng::Routine GS2Data_MainStage::ResetStarCounter() {
    co_await GS2Client::AddReward([](bool) {}, "ResetClearStar", 1);
    co_await UpdateData();
}

void GS2Data_MainStage::Debug_SetCount(int c) {
    // Changes an existing record only; GetNextStage follows the new count until the next
    // successful read or count-up replaces it.
    if (GS2Data_MainStage* cache = Current(); cache && cache->clearStageData) cache->clearStageData->count = c;
}
