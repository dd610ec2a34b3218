/*
 * Picks the device the game talks to, a desktop one unless another is set, and decides which
 * addresses count as web pages.
 */
#include "platform/Device.h"

#include <cctype>

#include "platform/DesktopDevice.h"

namespace eng {
namespace {

// The device is borrowed and must stay alive while it is set.
Device*& Override() {
    static Device* device = nullptr;
    return device;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // Only `s` is lowered, so `prefix` must be lower-case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

Device& CurrentDevice() {
    static DesktopDevice desktop;
    return Override() ? *Override() : desktop;
}

void SetCurrentDevice(Device* device) { Override() = device; }

}  // namespace eng
