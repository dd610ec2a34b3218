#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "render/Sprite.h"

// One item.
struct ItemData {
    int id = 0;
    // Localisation keys of the name and the description.
    std::string itemNameKey;
    std::string itemDescriotionKey;
    // Sprite under "ItemImage/".
    std::string fileName;
    int maximum = 0;
};

struct ItemDataList {
    std::vector<ItemData> dataList;
};

// The item table ("CsvData/ItemData"), loaded on first use; the first match wins. The lookups
// that return a field give "", null or 0 (logged) for an id without a row.
class Item {
public:
    static constexpr int SHOP_ITEM_BORDER = 100000;
    static constexpr int LIFE_BONUS_MINUTES = 15;

    static const ItemDataList& Data();
    // The first row with that id, or null.
    static const ItemData* GetData(int itemID);
    static std::string GetItemName(int itemID);
    static std::string GetItemDescription(int itemID);
    // "ItemImage/" + fileName, or null when there is no such sprite.
    static eng::SpritePtr GetItemSprite(int itemID);
    static int GetMaximum(int itemID);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "ItemData.csv");
    static void Release();
};
