/*
 * Implements the device on a desktop with SDL, falling back to environment variables, memory or
 * the log where SDL gives no answer. The clipboard and OpenUrl first check whether SDL video is
 * running, so they also work in headless runs. Settings are looked up again at each call, but the
 * preferences file is opened once, inside DataFolder, and then kept.
 */
#include "platform/DesktopDevice.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "core/Log.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace eng {

// The settings are borrowed and must outlive the device; with null, GameSettings() is asked at
// each call.
DesktopDevice::DesktopDevice(const Settings* settings) : settings_(settings) {}

const Settings& DesktopDevice::settings() const { return settings_ ? *settings_ : GameSettings(); }

std::string DesktopDevice::LanguageCode(std::string_view locale) {
    size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Tested after the cut, so "C.UTF-8" counts as no language too.
    if (code == "c" || code == "posix") return {};
    for (char c : code)
        if (c < 'a' || c > 'z') return {};
    return code;
}

std::string DesktopDevice::SystemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        // SDL ends the list with an entry whose language is null. The loop stops at the first
        // usable code.
        for (SDL_Locale* l = locales; l->language && code.empty(); ++l) code = LanguageCode(l->language);
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string code = LanguageCode(value);
            if (!code.empty()) return code;
        }
    }
    return "en";
}

void DesktopDevice::SetClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return;
    // Also reached when SDL refuses the text, so the copy is not lost.
    clipboard_ = text;
}

std::string DesktopDevice::GetClipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (char* text = SDL_GetClipboardText()) {
            // The text belongs to the caller and must go back through SDL_free, so it is copied
            // first.
            std::string copy = text;
            SDL_free(text);
            return copy;
        }
    }
    return clipboard_;
}

void DesktopDevice::Vibrate(int milliseconds) { Log::Info("vibrate " + std::to_string(milliseconds) + " ms"); }

bool DesktopDevice::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("refused to open \"" + url + "\": not an http(s) address");
        return false;
    }
    // A headless run has no browser to show the page in.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        Log::Info("would open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("cannot open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopDevice::IsNetworkReachable() { return settings().GetBool("networkReachable", true); }

std::filesystem::path DesktopDevice::DataFolder() {
    std::filesystem::path folder = settings().GetString("dataDir");
    if (folder.empty()) {
        if (char* pref = SDL_GetPrefPath(kOrganisation, kApplication)) {
            folder = pref;
            SDL_free(pref);
        } else {
            // No home folder to speak of: keep the data next to where we run rather than lose it.
            Log::Error(std::string("no preference path (") + SDL_GetError() + "), using ./" + kApplication);
            folder = kApplication;
        }
    }
    Files::CreateDirectories(folder);
    return folder;
}

Preferences& DesktopDevice::Prefs() {
    // The path is fixed at first use: a later change of "dataDir" moves DataFolder() but not
    // preferences already open.
    if (!prefs_) prefs_ = std::make_unique<Preferences>(DataFolder() / kPrefsFileName);
    return *prefs_;
}

}  // namespace eng
