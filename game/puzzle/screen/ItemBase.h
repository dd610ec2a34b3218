#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "puzzle/board/PuzzleEnums.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

class ItemController;

// One button of the item bar: its item's picture and owned count.
class ItemBase : public eng::Component {
public:
    static constexpr eng::Color kNormalTint = eng::Color::White();
    static constexpr eng::Color kSelectedTint = eng::Color::Rgb(0xffd84a);
    // The picture of an item that none is owned of.
    static constexpr eng::Color kEmptyTint = eng::Color{0.55f, 0.55f, 0.6f, 0.6f};

    eng::Handle<eng::Button> button;
    eng::Handle<eng::Image> itemImage;
    eng::Handle<eng::Text> numText;
    ItemState itemState = ItemState::None;

    // Wires the click to the controller and shows the count.
    void Set(ItemController* ctrl);
    void UpdateNumUI(ItemController* ctrl);
    // The owned count of this button's wallet, as the cache holds it.
    int OwnedCount() const;
    // Tints the button face (white, or yellow while selected).
    void SetTint(eng::Color color);
};
