/*
 * Maps each operation to its own name as text, falling back to a fixed word for a value outside
 * the enumeration.
 */
#include "gamebackend/Operation.h"

namespace gamebackend {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at an
// operation added without a name. The returned views refer to string literals, so they stay valid
// for the whole run.
std::string_view ToString(Operation op) {
    switch (op) {
        case Operation::InitializeProfile: return "InitializeProfile";
        case Operation::FinalizeProfile: return "FinalizeProfile";
        case Operation::CreateAccount: return "CreateAccount";
        case Operation::Login: return "Login";
        case Operation::SetUserId: return "SetUserId";
        case Operation::AddTakeOverSetting: return "AddTakeOverSetting";
        case Operation::DoTakeOver: return "DoTakeOver";
        case Operation::GetWallet: return "GetWallet";
        case Operation::Withdraw: return "Withdraw";
        case Operation::GetStamina: return "GetStamina";
        case Operation::ConsumeStamina: return "ConsumeStamina";
        case Operation::Exchange: return "Exchange";
        case Operation::GetShowcase: return "GetShowcase";
        case Operation::BuyShowcase: return "BuyShowcase";
        case Operation::RunStampSheet: return "RunStampSheet";
        case Operation::GetCounter: return "GetCounter";
        case Operation::CountUp: return "CountUp";
        case Operation::RunJob: return "RunJob";
    }
    // Reached only by a value that is no enumerator, such as kOperationCount cast to Operation.
    return "Unknown";
}

}  // namespace gamebackend
