#include "backend/GS2Client.h"

eng::Routine GS2Client::ConsumeWallet(std::function<void(bool)> callback, std::string namespaceName, int value) {
    standIn.consumed.emplace_back(namespaceName, value);
    bool ok = !standIn.consumeFails;
    if (callback) callback(ok);
    co_return;
}
