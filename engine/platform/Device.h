#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Preferences.h"

namespace eng {

// What the game asks of the phone or desktop it runs on.
class Device {
public:
    virtual ~Device() = default;

    // A lower-case language code such as "ja" or "en".
    virtual std::string SystemLanguage() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string GetClipboard() = 0;
    virtual void Vibrate(int milliseconds) = 0;
    // Opens a web page; anything but an http(s) URL is refused (false).
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual bool IsNetworkReachable() = 0;
    // The persistent data folder, created when missing.
    virtual std::filesystem::path DataFolder() = 0;

    bool HasPref(const std::string& key) { return Prefs().Has(key); }
    std::string GetPrefString(const std::string& key, const std::string& fallback = {}) {
        return Prefs().GetString(key, fallback);
    }
    int GetPrefInt(const std::string& key, int fallback = 0) { return Prefs().GetInt(key, fallback); }
    void SetPrefString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }
    void SetPrefInt(const std::string& key, int value) { Prefs().SetInt(key, value); }
    void DeletePref(const std::string& key) { Prefs().Delete(key); }

protected:
    virtual Preferences& Prefs() = 0;
};

// True for "http://host..." and "https://host..." (any case) without spaces or control characters.
bool IsWebUrl(std::string_view url);

// The desktop device unless a test has set another; nullptr restores the desktop device.
Device& CurrentDevice();
void SetCurrentDevice(Device* device);

}  // namespace eng
