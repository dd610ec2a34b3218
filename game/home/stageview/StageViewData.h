#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One card of the stage overview: an area's first level, its name and picture, and the rock
// over an area the player has not reached.
class StageViewData : public eng::Component {
public:
    eng::Handle<eng::Text> stageLevelText;
    eng::Handle<eng::Text> stageNameText;
    eng::Handle<eng::Image> stageBG;
    eng::Handle<eng::Image> rockImage;

    void SetData(int _stageID, bool isRock);
};
