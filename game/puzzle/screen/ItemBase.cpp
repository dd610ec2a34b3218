#include "puzzle/screen/ItemBase.h"

#include "backend/GS2Data_PuzzleItems.h"
#include "core/Object.h"
#include "puzzle/screen/ItemController.h"

void ItemBase::Set(ItemController* ctrl) {
    if (eng::Button* b = button.Get()) {
        eng::Handle<ItemController> c = eng::HandleOf(ctrl);
        eng::Handle<ItemBase> self = HandleAs<ItemBase>();
        b->onClick.AddListener([c, self] {
            ItemController* controller = c.Get();
            ItemBase* item = self.Get();
            if (controller && item) controller->OnItemButton(*item);
        });
    }
    UpdateNumUI(ctrl);
}

int ItemBase::OwnedCount() const {
    return GS2Data_PuzzleItems::GetItemValue(ItemController::GetItemNamespaceName(itemState));
}

void ItemBase::UpdateNumUI(ItemController* /*ctrl*/) {
    int owned = OwnedCount();
    if (eng::Text* t = numText.Get()) t->text = std::to_string(owned);
    // None owned: the picture greys out, so the bar tells at a glance what can be used.
    if (eng::Image* image = itemImage.Get()) image->color = owned > 0 ? eng::Color::White() : kEmptyTint;
}

void ItemBase::SetTint(eng::Color color) {
    eng::Button* b = button.Get();
    if (!b) return;
    // The face is the button's first picture.
    if (eng::Image* face = b->gameObject().GetComponentInChildren<eng::Image>(true)) face->color = color;
}
