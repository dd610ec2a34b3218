#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One row of the left box: the item's picture, the amount (a plain number) and its name.
class LeftRewardItem : public eng::Component {
public:
    eng::Handle<eng::Image> itemImage;
    eng::Handle<eng::Text> value;
    eng::Handle<eng::Text> name;

    void SetData(int itemID, int amount);
};
