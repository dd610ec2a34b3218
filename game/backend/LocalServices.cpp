/*
 * Turns a setting into the path of a local database, creating the data folder when the setting is
 * a relative file name.
 */
#include "backend/LocalServices.h"

#include <filesystem>
#include <system_error>

#include "platform/Device.h"
#include "platform/Settings.h"

std::string LocalServiceDatabase(const std::string& settingKey, const std::string& defaultFile) {
    std::string setting = eng::GameSettings().GetString(settingKey, defaultFile);
    if (setting.empty()) setting = defaultFile;
    if (setting == ":memory:" || std::filesystem::path(setting).is_absolute()) return setting;
    std::filesystem::path folder = eng::GameSettings().GetString("dataDir");
    if (folder.empty()) folder = eng::CurrentDevice().DataFolder();
    std::error_code ec;
    // With `ec` passed, a folder that can't be made raises no exception and the path is still
    // returned.
    std::filesystem::create_directories(folder, ec);
    return (folder / setting).string();
}
