#pragma once
#include <string_view>

namespace gamebackend {

// The operations of the service; fault injection and call counts are kept per operation.
enum class Operation {
    InitializeProfile,
    FinalizeProfile,
    CreateAccount,
    Login,
    SetUserId,
    AddTakeOverSetting,
    DoTakeOver,
    GetWallet,
    Withdraw,
    GetStamina,
    ConsumeStamina,
    Exchange,
    GetShowcase,
    BuyShowcase,
    RunStampSheet,
    GetCounter,
    CountUp,
    RunJob,
};

inline constexpr int kOperationCount = static_cast<int>(Operation::RunJob) + 1;

std::string_view ToString(Operation op);

}  // namespace gamebackend
