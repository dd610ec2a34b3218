#pragma once
#include <string>
#include <vector>

#include "platform/Json.h"

// The delivery record of the last item-set purchase: which rewards to grant, which went through,
// and the balance each item should show once delivered.
struct BuyStateData {
    std::string name;
    int itemValue = 0;
    std::vector<std::string> key;
    std::vector<bool> value;
    std::vector<int> AddItemValue;
    // Beyond the record's fields: the store transaction it delivers, so a purchase the store
    // reports again is matched to its record and never given a second one.
    std::string transactionId;

    bool Complete() const;
    // The three lists have one entry per reward.
    bool Consistent() const;
};

void to_json(eng::OrderedJson& j, const BuyStateData& d);
void from_json(const eng::OrderedJson& j, BuyStateData& d);
