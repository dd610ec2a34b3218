#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamebackend/Ledger.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/StampSheet.h"

// The actions a stamp sheet or a job may carry. Their "ByUserId" form is reachable only through
// server-signed sheets (and the jobs they push), and the user must be the sheet's own.
namespace gamebackend {

bool IsKnownAction(std::string_view action);

// Empty when the master action is usable, else what is wrong with it.
std::string CheckMasterAction(const MasterAction& action);

// Fills the "#{key}" placeholders from `values` and multiplies the action's amount by `count`.
nlohmann::json PrepareRequest(const MasterAction& action, const std::map<std::string, std::string>& values,
                              int64_t count);

// The first consume action of a free grant's sheet: it uses up what earned the grant, so a sheet
// that runs grants once per earning. Not an action master data or a job may name.
SheetAction ClaimGrantAction(const std::string& userId, const std::string& rate,
                             const std::vector<std::string>& earnedBy, int64_t count);

// Applies one action for `userId` inside the caller's transaction; throws ServiceError.
nlohmann::json ApplyAction(Ledger& ledger, const std::string& userId, const std::string& action,
                           const nlohmann::json& request);

}  // namespace gamebackend
