#pragma once
#include <string>
#include <vector>

#include "platform/Device.h"

namespace eng {

// A device for tests: everything settable and recorded, preferences in memory.
class FakeDevice final : public Device {
public:
    // Without a folder, DataFolder() makes a fresh temporary one, removed with the device.
    explicit FakeDevice(std::filesystem::path dataFolder = {});
    ~FakeDevice() override;
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    std::string SystemLanguage() override { return language_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    std::string GetClipboard() override { return clipboard_; }
    void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
    // Records the URLs it accepts (http(s) only, like the desktop).
    bool OpenUrl(const std::string& url) override;
    bool IsNetworkReachable() override { return reachable_; }
    std::filesystem::path DataFolder() override;

    void SetLanguage(std::string code) { language_ = std::move(code); }
    void SetNetworkReachable(bool on) { reachable_ = on; }
    const std::vector<int>& vibrations() const { return vibrations_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

protected:
    Preferences& Prefs() override { return prefs_; }

private:
    std::string language_ = "en";
    std::string clipboard_;
    bool reachable_ = true;
    std::vector<int> vibrations_;
    std::vector<std::string> openedUrls_;
    std::filesystem::path dataFolder_;
    bool ownsFolder_ = false;
    Preferences prefs_;
};

}  // namespace eng
