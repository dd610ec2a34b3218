/*
 * Fetches a master table's text with .csv as the sole extension, logging a missing file and
 * passing nullopt on to the caller.
 */
#include "foundation/tables/MasterTable.h"

#include <array>
#include <string_view>

#include "platform/Resources.h"

std::optional<std::string> LoadTableText(const std::string& resourcePath) {
    static constexpr std::array<std::string_view, 1> kCsv{".csv"};
    auto text = eng::LoadText(resourcePath, kCsv);
    if (!text) Loggeer::ErrorLog("master table \"" + resourcePath + "\" not found; it stays empty");
    return text;
}
