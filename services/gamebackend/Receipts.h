#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gamebackend/Config.h"
#include "gamebackend/Database.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"

// Store receipts on the backend: a showcase purchase whose sales item records a receipt
// ("Gs2Money:RecordReceipt") is issued only for a receipt that the store signed, for this user
// and this product, not expired and not used before; running its sheet records the receipt, in
// the sheet's transaction, so a receipt pays for one delivery only.
namespace gamebackend {

inline constexpr const char* kRecordReceiptAction = "Gs2Money:RecordReceipt";
// The detail component of every receipt refusal; a Conflict with it means "already recorded".
inline constexpr const char* kReceiptComponent = "receipt";

// Throws ServiceError when the item needs a receipt and `config` carries none that holds.
void CheckPurchaseReceipt(Database& db, const ServiceConfig& service, int64_t now, const std::string& userId,
                          const SalesItemModel& item, const std::vector<ConfigEntry>& config);

}  // namespace gamebackend
