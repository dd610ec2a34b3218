#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "home/shop/ShopPopupKind.h"

// One row of the shop table: a product's card title, place and badge.
struct ShopData {
    // The product's sales item name.
    std::string id;
    std::string productNameKey;
    int order = 0;
    ShopPopupKind popupKind = ShopPopupKind::None;
};

struct ShopDataList {
    std::vector<::ShopData> dataList;
};

// The shop table ("CsvData/ShopData"), loaded on first use and kept for the run. A row that does
// not parse is logged and skipped.
class Shop {
public:
    static constexpr const char* kResourcePath = "CsvData/ShopData";

    static const ShopDataList& ShopData();
    // The first row of that id, or null.
    static const ::ShopData* GetShopData(const std::string& _id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "ShopData.csv");
    static void Release();
};
