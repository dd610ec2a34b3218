/*
 * Holds one wallet per item name in the bank's cache. UpdateData fills or overwrites a single
 * entry, UpdateAllData runs it over the fixed names one after another, and GetItemValue answers
 * from the map alone.
 */
#include "backend/GS2Data_PuzzleItems.h"

#include <optional>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"

GS2Data_PuzzleItems* GS2Data_PuzzleItems::Current() {
    GS2DataBank* bank = GS2DataBank::Instance();
    return bank ? bank->puzzleItemData.Get() : nullptr;
}

eng::Routine GS2Data_PuzzleItems::UpdateAllData() {
    // A wallet that fails to read does not stop the ones after it.
    for (const char* name : kNamespaces) co_await UpdateData(name);
}

eng::Routine GS2Data_PuzzleItems::UpdateData(std::string namespaceName) {
    std::optional<gamebackend::Wallet> read;
    co_await GS2Client::GetWallet([&read](const GS2Client::WalletRecord& record) { read = record.result; },
                                  namespaceName);
    if (!read) co_return;
    if (GS2Data_PuzzleItems* cache = Current()) cache->items[namespaceName] = *read;
}

int GS2Data_PuzzleItems::GetItemValue(const std::string& namespaceName) {
    const GS2Data_PuzzleItems* cache = Current();
    if (!cache) return 0;
    // Looks up without inserting, so asking for an unread name adds no entry.
    auto found = cache->items.find(namespaceName);
    return found == cache->items.end() ? 0 : static_cast<int>(found->second.free + found->second.paid);
}
