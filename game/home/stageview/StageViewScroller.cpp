/*
 * Turns the stage table into a column of cards and scrolls it to the last area without a rock.
 * CleateViewData walks the rows in table order and puts each new card first, so later areas stand
 * higher. Centring waits a frame and then measures the rebuilt list against this object's own
 * height.
 */
#include "home/stageview/StageViewScroller.h"

#include <algorithm>
#include <string>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Utils.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "home/stageview/StageViewData.h"
#include "ui/LayoutGroup.h"

void StageViewScroller::CleateViewData() {
    eng::Object* list = root.Get();
    if (!list) {
        Loggeer::ErrorLog("StageViewScroller: no root for the cards");
        return;
    }
    const int next = UserData::GetNextStageID();
    const StageData* nextRow = Stage::GetData(next);
    int moveTarget = -1;
    std::string lastName;
    bool first = true;
    for (const StageData& row : Stage::Data().dataList) {
        // The debug row and anything past the last stage are not areas of the game.
        if (row.stageID < 1 || row.stageID > Config::STAGE_RELEASE) continue;
        std::string name = Localize::GetText(row.stageNameKey);
        // An area is a run of neighbouring rows with one localized name: if rows 1 to 10 share a
        // name, only row 1 gets a card. The flag gives the first row a card even when its name is
        // empty.
        if (!first && name == lastName) continue;
        first = false;
        lastName = name;
        eng::Object* card = cardTemplate.Build(world(), list);
        StageViewData* data = card ? card->GetComponentInChildren<StageViewData>(true) : nullptr;
        if (!data) {
            Loggeer::ErrorLog("StageViewScroller: the card template " + cardTemplate.Describe() +
                              " built no StageViewData");
            if (card) world().Destroy(card);
            continue;
        }
        card->SetActive(true);
        card->SetAsFirstSibling();
        // Without the next stage's row no area counts as the next one's: nothing is rocked.
        bool isRock = row.stageID > next && nextRow && nextRow->stageNameKey != row.stageNameKey;
        data->SetData(row.stageID, isRock);
        if (!isRock) ++moveTarget;
    }
    // Resolved again a frame later, so nothing happens if the scroller has gone by then.
    eng::Handle<StageViewScroller> self = HandleAs<StageViewScroller>();
    Utils::Wait1FrameForAction(
        [self, moveTarget] {
            if (StageViewScroller* s = self.Get()) s->SetCenterItem(moveTarget);
        },
        Token());
}

void StageViewScroller::SetCenterItem(int index) {
    eng::Object* list = root.Get();
    eng::ScrollRect* scroll = scrollRect.Get();
    if (!list || !scroll) return;
    // Must come before H is read, since the layout sets the list's height.
    if (auto* layout = list->GetComponent<eng::LinearLayoutGroup>()) layout->Rebuild();
    const float h = gameObject().transform.size.y;
    const float H = list->transform.size.y;
    int n = 0;
    for (auto& child : list->children())
        if (!child->IsDestroyPending()) ++n;
    // No cards, or a list no taller than its window: nothing to scroll, the top shows.
    if (n == 0 || H <= h) {
        scroll->verticalNormalizedPosition = 1;
        return;
    }
    // With h 1000, H 4000, 10 cards and index 4: (0.45 - 0.125) / 0.75 = 0.43. Index 0, or -1 for
    // no reached card, falls below 0 and clamps to the bottom.
    float pos = ((static_cast<float>(index) + 0.5f) / static_cast<float>(n) - (h * 0.5f) / H) / (1 - h / H);
    scroll->verticalNormalizedPosition = std::clamp(pos, 0.f, 1.f);
}
