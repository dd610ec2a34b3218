#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One row of a ranking list: rank, name, stars, stage and endings, on a frame.
class RankingData : public eng::Component {
public:
    eng::Handle<eng::Text> rankText;
    eng::Handle<eng::Text> nameText;
    eng::Handle<eng::Text> starText;
    eng::Handle<eng::Text> stageText;
    eng::Handle<eng::Text> endingText;
    eng::Handle<eng::Image> frame;
};
