#pragma once

// The outcome of a login. The login reports only Success, SuccessNewUser and Failed; Process is
// the login screen's value while it waits.
enum class LoginState : int {
    Process = 0,
    Success = 1,
    SuccessNewUser = 2,
    TakeOver = 3,
    SuccessTakeOver = 4,
    FailedTakeOver = 5,
    Failed = 6,
};
