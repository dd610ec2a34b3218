/*
 * Fills one reward entry from the item table, passing over any widget whose handle is empty.
 */
#include "puzzle/dialogs/ItemUI.h"

#include <string>

#include "foundation/tables/Item.h"

void ItemUI::Set(int itemID, int amount) {
    if (eng::Image* i = image.Get()) i->sprite = Item::GetItemSprite(itemID);
    if (eng::Text* t = name.Get()) t->text = Item::GetItemName(itemID);
    if (eng::Text* t = value.Get()) t->text = "x" + std::to_string(amount);
}
