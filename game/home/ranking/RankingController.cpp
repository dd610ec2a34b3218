/*
 * Switches the two list pages by activating one and deactivating the other; both routines only
 * wait a frame, so the row lists and isComplete stay untouched here.
 */
#include "home/ranking/RankingController.h"

void RankingController::ChangeTab(bool _world) {
    if (eng::Object* page = worldTab.Get()) page->SetActive(_world);
    if (eng::Object* page = dailyTab.Get()) page->SetActive(!_world);
    if (eng::ScrollRect* list = worldScrollRect.Get()) list->verticalNormalizedPosition = 0;
    if (eng::ScrollRect* list = dailyScrollRect.Get()) list->verticalNormalizedPosition = 0;
}

eng::Routine RankingController::RankingProcess() { co_await eng::NextFrame(); }

eng::Routine RankingController::FetchDailyRankers() { co_await eng::NextFrame(); }
