/*
 * Keeps the coin wallet in the bank's cache and answers balance questions from it. UpdateData is
 * the one place that stores a wallet; GetCoin may await it first, while the value getters read
 * only what is cached.
 */
#include "backend/GS2Data_Coin.h"

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"

GS2Data_Coin* GS2Data_Coin::Current() {
    GS2DataBank* bank = GS2DataBank::Instance();
    return bank ? bank->coinData.Get() : nullptr;
}

eng::Routine GS2Data_Coin::UpdateData() {
    std::optional<gamebackend::Wallet> read;
    // The callback writes into a local of this coroutine, which stays alive while the request is
    // awaited.
    co_await GS2Client::GetWallet([&read](const GS2Client::WalletRecord& record) { read = record.result; }, kNamespace);
    if (!read) co_return;
    if (GS2Data_Coin* cache = Current()) cache->coinData = read;
}

eng::Routine GS2Data_Coin::GetCoin(std::function<void(const std::optional<gamebackend::Wallet>&)> callback,
                                   bool isUpdate) {
    GS2Data_Coin* cache = Current();
    if (!cache || !cache->coinData || isUpdate) co_await UpdateData();
    // Looked up again because the bank can go away during the wait.
    cache = Current();
    if (callback) callback(cache ? cache->coinData : std::nullopt);
}

int GS2Data_Coin::GetCoinValue() {
    const GS2Data_Coin* cache = Current();
    return cache && cache->coinData ? static_cast<int>(cache->coinData->paid + cache->coinData->free) : 0;
}

std::pair<int, int> GS2Data_Coin::GetCoinValueFreePaid() {
    const GS2Data_Coin* cache = Current();
    if (!cache || !cache->coinData) return {0, 0};
    return {static_cast<int>(cache->coinData->free), static_cast<int>(cache->coinData->paid)};
}

bool GS2Data_Coin::CheckHaveCoin(int value) { return GetCoinValue() >= value; }
