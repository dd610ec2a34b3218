#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"
#include "home/ranking/RankingData.h"
#include "ui/ScrollRect.h"

// The two pages of the ranking screen, the world list and the daily list. Nothing fills the
// lists yet: the fetch steps wait a frame and end.
class RankingController : public eng::Component {
public:
    static constexpr int RANKING_MAX = 50;

    // A list row (a RankingData); never instantiated yet.
    TemplateRef rankingRow;
    eng::Handle<eng::Object> worldRoot;
    eng::Handle<eng::Object> worldTab;
    eng::Handle<eng::ScrollRect> worldScrollRect;
    eng::Handle<eng::Object> dailyRoot;
    eng::Handle<eng::Object> dailyTab;
    eng::Handle<eng::ScrollRect> dailyScrollRect;
    std::vector<eng::Handle<RankingData>> worldRankingList;
    std::vector<eng::Handle<RankingData>> dailyRankingList;
    bool isComplete = false;

    // Shows the world page (true) or the daily page, never both, and puts both lists at their
    // bottom end.
    void ChangeTab(bool _world);
    eng::Routine RankingProcess();
    eng::Routine FetchDailyRankers();
};
