#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Routine.h"
#include "foundation/SingletonMonoBehaviour.h"

// Stand-in controls and what the stand-in was asked (tests).
struct GS2ClientStandIn {
    bool consumeFails = false;
    std::vector<std::pair<std::string, int>> consumed;
};

// The client of the hosted game backend. Until the backend client is in, this is a stand-in:
// operations reach no service and report success at once.
class GS2Client : public SingletonMonoBehaviour<GS2Client> {
public:
    // The wallet slot of every wallet operation.
    static constexpr int Slot = 2;

    // Withdraws `value` from wallet `namespaceName`; callback exactly once, true after the
    // withdrawal, false after a failed one.
    static eng::Routine ConsumeWallet(std::function<void(bool)> callback, std::string namespaceName, int value);

    static inline GS2ClientStandIn standIn;
};
