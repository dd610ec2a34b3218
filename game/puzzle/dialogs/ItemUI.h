#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One reward of the clear dialog: the item's picture, its name and the amount.
class ItemUI : public eng::Component {
public:
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Text> name;
    eng::Handle<eng::Text> value;
    // A background the clear dialog switches off.
    eng::Handle<eng::Image> backImage;

    // Picture and name from the item table; the amount as "x" + value.
    void Set(int itemID, int value);
};
