#pragma once
#include <optional>
#include <string>

// One product of the shop, read from the backend's showcase.
struct ProductGS2 {
    // The display item id: what a purchase names.
    std::string Id;
    // The store product id of a real-money product; empty for one bought with coins.
    std::string ContentsId;
    // The sales item name: the store catalogue's product id, the shop row's id, the card's name.
    std::string name;
    std::optional<float> Price;
    // What the deposit gives (coins, or items for a coin-priced item).
    std::optional<int> CurrencyCount;
    std::optional<int> BoughtCount;
    std::optional<int> BoughtLimit;
    // An item set's amount of each item, as a decimal integer.
    std::string Metadata;
    // Beyond the showcase's record: the coins a coin-priced product costs (its withdrawal), so
    // its card shows a price.
    std::optional<int> CoinPrice;

    bool IsSetProduct() const { return ContentsId.find("set") != std::string::npos; }
};

// The requests of the three actions the catalogue reads, and the coin withdrawal.
struct DepositRequest {
    std::optional<float> price;
    std::optional<int> count;
    std::optional<std::string> namespaceName;
};

struct RecordReceiptRequest {
    std::optional<std::string> contentsId;
};

struct CountUpRequest {
    std::optional<std::string> namespaceName;
    std::optional<std::string> limitName;
    std::optional<std::string> counterName;
    std::optional<int> maxValue;
};

struct WithdrawRequest {
    std::optional<int> count;
};
