#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/Device.h"

namespace eng {

class Settings;

// Linux desktop: SDL where it has an answer, settings where it has none.
class DesktopDevice final : public Device {
public:
    // Reads "dataDir" and "networkReachable" from `settings` at each call.
    explicit DesktopDevice(const Settings* settings = nullptr);

    // SDL's preferred locales, then LC_ALL, LC_MESSAGES, LANG; "en" when none names a language.
    std::string SystemLanguage() override;
    // Through SDL when its video is running, else an in-memory copy (headless runs).
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    // A desktop cannot vibrate: a log line shows the game asked.
    void Vibrate(int milliseconds) override;
    bool OpenUrl(const std::string& url) override;
    bool IsNetworkReachable() override;
    // "dataDir" when set, else SDL's preference path (which follows XDG_DATA_HOME).
    std::filesystem::path DataFolder() override;

    // "ja_JP.UTF-8" -> "ja"; "" for "C", "POSIX" or nothing.
    static std::string LanguageCode(std::string_view locale);

    // The folder names of the default data folder.
    static constexpr const char* kOrganisation = "MadeInStudio";
    static constexpr const char* kApplication = "PuzzleGame";
    static constexpr const char* kPrefsFileName = "prefs.json";

protected:
    Preferences& Prefs() override;

private:
    const Settings& settings() const;

    const Settings* settings_;
    std::string clipboard_;
    // Opened on first use, in the data folder known by then.
    std::unique_ptr<Preferences> prefs_;
};

}  // namespace eng
