/*
 * Turns the cleared-stage count into a page of 20 stages and fills the page's widgets from it.
 * Initialize reads the count, gets the page's bounds from FirstStage and LastStage, and takes
 * names and picture from the stage table. It keeps no state of its own, so it can run again
 * whenever the count changes.
 */
#include "home/screen/HomeMap.h"

#include <algorithm>
#include <cstdio>

#include "backend/GS2Data_MainStage.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"

// The page follows the next stage: 37 cleared gives 21, while 40 cleared already gives 41.
int HomeMap::FirstStage(int cleared) {
    const int c = std::max(cleared, 0);
    return MaxLimit(c - c % kPageSize + 1, Config::STAGE_RELEASE);
}

// 37 cleared gives 57 / 20 * 20 = 40, and 40 cleared gives 60, unless STAGE_RELEASE is lower.
int HomeMap::LastStage(int cleared) {
    const int c = std::max(cleared, 0);
    return MaxLimit((c + kPageSize) / kPageSize * kPageSize, Config::STAGE_RELEASE);
}

void HomeMap::Initialize() {
    const int c = GS2Data_MainStage::GetClearStage();
    const int first = FirstStage(c);
    const int last = LastStage(c);
    const int clearedOnPage = c % kPageSize;
    for (size_t i = 0; i < dotImage.size(); ++i)
        if (eng::Image* dot = dotImage[i].Get()) dot->sprite = dotSpr[static_cast<int>(i) < clearedOnPage ? 1 : 0];
    for (size_t i = 0; i < dotLabel.size(); ++i)
        if (eng::Text* t = dotLabel[i].Get()) {
            const int stage = first + static_cast<int>(i);
            t->text = stage <= last ? std::to_string(stage) : "";
        }

    // A page without a stage row shows no name and no picture rather than a wrong one.
    const StageData* firstRow = Stage::GetData(first);
    const StageData* lastRow = Stage::GetData(last);
    if (eng::Text* t = startMapName.Get()) t->text = firstRow ? Localize::GetText(firstRow->stageNameKey) : "";
    if (eng::Text* t = endMapName.Get()) t->text = lastRow ? Localize::GetText(lastRow->stageNameKey) : "";
    if (eng::Image* image = endMapImage.Get())
        image->sprite = lastRow ? eng::LoadSprite("Background/" + lastRow->backGroundFile) : nullptr;
    if (eng::Image* effect = endMapEffect.Get()) effect->SetEnabled(last == c + 1);

    if (eng::Image* page = pageImage.Get()) {
        char name[32];
        // Pages count from 1: a first stage of 21 gives "Map/map_02".
        std::snprintf(name, sizeof name, "Map/map_%02d", (first - 1) / kPageSize + 1);
        page->sprite = eng::LoadSprite(name);
    }
}
