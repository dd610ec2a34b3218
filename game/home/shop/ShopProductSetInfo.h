#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One item row of a set card: the item's picture and its amount.
class ShopProductSetInfo : public eng::Component {
public:
    eng::Handle<eng::Image> itemIconImage;
    eng::Handle<eng::Text> itemValueText;
};
