#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "foundation/support/TemplateRef.h"
#include "ui/ScrollRect.h"

// The overview's list: a card per area of the stage table, the newest on top, opened on the
// last area the player has reached. Its own box is the visible window of the list.
class StageViewScroller : public eng::Component {
public:
    // A card (a StageViewData).
    TemplateRef cardTemplate;
    eng::Handle<eng::Object> root;
    eng::Handle<eng::ScrollRect> scrollRect;

    // Builds the cards, then centres the last reached one on the next frame.
    void CleateViewData();
    // Centres card `index`, counted from the bottom of the list.
    void SetCenterItem(int index);
};
