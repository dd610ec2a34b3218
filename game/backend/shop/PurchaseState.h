#pragma once

// Where the purchase under way in the store stands.
enum class PurchaseState { None = 0, Process = 1, Receipt = 2, Success = 3, Failure = 4 };
