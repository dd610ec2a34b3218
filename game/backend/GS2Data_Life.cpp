/*
 * Caches the player's stamina and advances it by the local clock between reads from the service.
 * UpdateLifeData and SetLifeData replace the whole record, while GetNextRecoveryTime changes it in
 * place as recoveries fall due, so asking for the timer text also moves the life count that
 * CheckForLife and IsLifeMax see. Spending a life is sent as a routine and not awaited, with
 * `stagePlaying` guarding against paying twice for one play.
 */
#include "backend/GS2Data_Life.h"

#include <cstdlib>

#include "backend/GS2DataBank.h"
#include "backend/GS2Data_Coin.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "platform/Clock.h"

namespace {

constexpr int64_t kMinuteMs = 60 * 1000;

// At least two digits, the sign in front: 4 -> "04", -7 -> "-07".
std::string TwoDigits(int64_t value) {
    // The sign is taken off before padding so that it does not count as one of the two digits.
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Also trims an overshoot: 4 of 5 lives plus a recovery of 2 gives 6, stored as 5. A recovery time
// of 0 lies in the past, so the next call takes the overdue branch and answers "MAX" again.
std::string Full(gamebackend::Stamina& life) {
    life.value = life.maxValue;
    life.nextRecoverAt = 0;
    return "MAX";
}

}  // namespace

GS2Data_Life* GS2Data_Life::Current() {
    GS2DataBank* bank = GS2DataBank::Instance();
    return bank ? bank->lifeData.Get() : nullptr;
}

eng::Routine GS2Data_Life::UpdateLifeData() {
    std::optional<gamebackend::Stamina> read;
    co_await GS2Client::GetLife([&read](const GS2Client::StaminaRecord& record) { read = record.result; });
    if (!read) co_return;
    // The cache is looked up only after the wait, so no pointer is held across it.
    if (GS2Data_Life* cache = Current()) cache->lifeData = read;
}

eng::Routine GS2Data_Life::GetLifeData(std::function<void(const std::optional<gamebackend::Stamina>&)> callback,
                                       bool isUpdate) {
    GS2Data_Life* cache = Current();
    if (!cache || !cache->lifeData || isUpdate) co_await UpdateLifeData();
    cache = Current();
    if (callback) callback(cache ? cache->lifeData : std::nullopt);
}

std::string GS2Data_Life::GetNextRecoveryTime() {
    GS2Data_Life* cache = Current();
    if (!cache || !cache->lifeData) return kNoTimerText;
    gamebackend::Stamina& life = *cache->lifeData;
    const int64_t now = eng::NowUnixMillis();
    int64_t span = life.nextRecoverAt - now;
    // With 3 of 5 lives, 1 life per 30 minutes and a recovery 10 minutes overdue, the value
    // becomes 4 and the text "20:00". A span of exactly 0 is not yet overdue and shows "00:00".
    if (span < 0) {
        if (life.value >= life.maxValue) return Full(life);
        life.value += life.recoverValue;
        // Counts on from the old due time, not from now, so time already waited goes toward the
        // next life.
        life.nextRecoverAt += life.recoverIntervalMinutes * kMinuteMs;
        span = life.nextRecoverAt - now;
        if (life.value >= life.maxValue) return Full(life);
    }
    // Minutes and seconds parts only; truncated toward zero, so an overdue span keeps its signs.
    return TwoDigits(span / kMinuteMs % 60) + ":" + TwoDigits(span / 1000 % 60);
}

void GS2Data_Life::SetLifeData(const gamebackend::Stamina& data) {
    if (GS2Data_Life* cache = Current()) cache->lifeData = data;
}

bool GS2Data_Life::CheckForLife() {
    const GS2Data_Life* cache = Current();
    return cache && cache->lifeData && cache->lifeData->value > 0;
}

bool GS2Data_Life::IsLifeMax() {
    const GS2Data_Life* cache = Current();
    return cache && cache->lifeData && cache->lifeData->value >= cache->lifeData->maxValue;
}

void GS2Data_Life::LifeLose() {
    GS2Data_Life* cache = Current();
    if (!cache) {
        Loggeer::ErrorLog("LifeLose: no life cache; no life is spent");
        return;
    }
    // The play this life paid for is over: quitting now must not cost a second one.
    cache->stagePlaying = false;
    cache->StartRoutine(GS2Client::LifeConsume());
}

eng::Routine GS2Data_Life::LifeRecovery(std::function<void(const GS2Client::EmptyRecord&)> callback) {
    std::optional<GS2Client::EmptyRecord> refill;
    co_await GS2Client::LifeRecovery([&refill](const GS2Client::EmptyRecord& record) { refill = record; });
    co_await GS2Data_Coin::UpdateData();
    co_await UpdateLifeData();
    // Both reads run whatever the refill's result; a request that ended without handing over a
    // record leaves `refill` empty, and the callback is then not called.
    if (callback && refill) callback(*refill);
}

void GS2Data_Life::SetStagePlaying(bool playing) {
    if (GS2Data_Life* cache = Current()) cache->stagePlaying = playing;
}

void GS2Data_Life::OnApplicationQuit() {
    // Only the component the bank points at may spend the life.
    if (Current() != this || !stagePlaying) return;
    const SceneManager* manager = SceneManager::Instance();
    if (!manager || manager->currentSceneName != SceneName::PUZZLE) return;
    // Lowered before the request, so a second quit notice does not spend another life.
    stagePlaying = false;
    // Queued now; the client lets it finish before the service closes.
    StartRoutine(GS2Client::LifeConsume());
}
