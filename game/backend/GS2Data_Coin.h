#pragma once
#include <functional>
#include <optional>
#include <utility>

#include "core/Component.h"
#include "core/Routine.h"
#include "gamebackend/Models.h"

// The cached coin wallet. The operations are static and work on the bank's cache, so any screen
// reaches them; without a bank or a read they answer as an empty cache (0 coins).
class GS2Data_Coin : public eng::Component {
public:
    static constexpr const char* kNamespace = "coin";

    // None until the first successful read.
    std::optional<gamebackend::Wallet> coinData;

    // The bank's coin cache, or null.
    static GS2Data_Coin* Current();

    // Reads wallet "coin"; a failed read keeps what was cached.
    static eng::Routine UpdateData();
    // Reads first when nothing is cached or `isUpdate`; then `callback` once (none without a read).
    static eng::Routine GetCoin(std::function<void(const std::optional<gamebackend::Wallet>&)> callback, bool isUpdate);
    // Paid + free.
    static int GetCoinValue();
    // First the free amount, then the paid one.
    static std::pair<int, int> GetCoinValueFreePaid();
    static bool CheckHaveCoin(int value);
};
