#include "backend/GS2Data_MainStage.h"

#include <algorithm>

#include "foundation/Config.h"
#include "foundation/Loggeer.h"

namespace {

eng::Routine Request() {
    if (GS2Data_MainStage::standIn.requestFrames > 0) co_await eng::WaitFrames(GS2Data_MainStage::standIn.requestFrames);
}

}  // namespace

int GS2Data_MainStage::GetClearStage() { return clearStageData ? clearStageData->count : 0; }

int GS2Data_MainStage::GetNextStage() {
    int c = GetClearStage();
    if (c == Config::STAGE_RELEASE) return c;
    return clearStageData ? c + 1 : 1;
}

int GS2Data_MainStage::GetClearStar() { return starCountData ? starCountData->count : 0; }

eng::Routine GS2Data_MainStage::UpdateData() { co_await Request(); }

eng::Routine GS2Data_MainStage::CountUp(bool* succeeded) {
    co_await Request();
    if (standIn.countUpFails) {
        Loggeer::ErrorLog("CountUp: the service refused the count-up of MainStageLimit1");
        if (succeeded) *succeeded = false;
        co_return;
    }
    if (clearStageData) clearStageData->count = std::min(clearStageData->count + 1, Config::STAGE_RELEASE);
    if (succeeded) *succeeded = true;
}

eng::Routine GS2Data_MainStage::StarCountUp(int starCount) {
    int current = GetClearStar();
    if (current >= Config::STAR_BONUS) co_return;
    if (current + starCount > Config::STAR_BONUS) starCount = Config::STAR_BONUS - current;
    co_await Request();
    if (starCountData) starCountData->count += starCount;
}

eng::Routine GS2Data_MainStage::ResetCounter() {
    co_await Request();
    if (clearStageData) clearStageData->count = 0;
    co_await UpdateData();
}

eng::Routine GS2Data_MainStage::ResetStarCounter() {
    co_await Request();
    if (starCountData) starCountData->count = 0;
    co_await UpdateData();
}

void GS2Data_MainStage::Debug_SetCount(int c) {
    if (clearStageData) clearStageData->count = c;
}

void GS2Data_MainStage::ResetForTest() {
    clearStageData.reset();
    starCountData.reset();
    standIn = {};
}
