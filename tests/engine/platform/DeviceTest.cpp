/*
 * Exercises the Device interface through its two implementations: FakeDevice, which records calls
 * for tests to inspect, and DesktopDevice, which works from Settings, environment variables and a
 * preferences file. Preferences are also tested alone, by reopening the same path with a new
 * object. Process-wide state, meaning the environment and the current device, is put back by the
 * test that changes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TestFolder.h"
#include "platform/DesktopDevice.h"
#include "platform/FakeDevice.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TestFolder;

// Sets (or unsets, with nullptr) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    // Empty when the variable was unset, which is not the same as set to "": the destructor unsets
    // the one and restores the other.
    std::optional<std::string> old_;
};

// Overrides "dataDir" on top of the shipped settings; an empty string means no folder is given.
// EXPECT is used because ASSERT needs a function returning void, so a failed load still returns an
// object. Devices take a pointer to the result, so the caller must keep it alive longer than the
// device.
Settings TestSettings(const std::string& dataDir) {
    Settings s;
    std::string error;
    EXPECT_TRUE(s.LoadShipped(ShippedSettingsPath(), &error)) << error;
    EXPECT_TRUE(s.Set("dataDir", dataDir, &error)) << error;
    return s;
}

TEST(Engine_Device, WebUrlsOnly) {
    for (const char* ok : {"https://example.com/", "http://127.0.0.1:8080/x?a=1", "HTTPS://Example.com"})
        EXPECT_TRUE(IsWebUrl(ok)) << ok;
    // Besides other schemes, this covers a missing host, a space in the host and a trailing line
    // break.
    for (const char* bad : {"", "ftp://example.com", "javascript:alert(1)", "file:///etc/passwd", "http://",
                            "https:///path", "https://exa mple.com", "https://example.com/\n", "example.com"})
        EXPECT_FALSE(IsWebUrl(bad)) << bad;
}

TEST(Engine_Device, FakeRecordsWhatTheGameAsked) {
    FakeDevice device;
    LogCapture log;
    device.SetLanguage("ja");
    device.SetNetworkReachable(false);
    device.Vibrate(50);
    device.Vibrate(200);
    device.SetClipboard("ID-1234");
    EXPECT_TRUE(device.OpenUrl("https://example.com/terms"));
    EXPECT_FALSE(device.OpenUrl("ftp://example.com/"));

    EXPECT_EQ(device.SystemLanguage(), "ja");
    EXPECT_FALSE(device.IsNetworkReachable());
    EXPECT_EQ(device.vibrations(), (std::vector<int>{50, 200}));
    EXPECT_EQ(device.GetClipboard(), "ID-1234");
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com/terms"});
    // The refused ftp address accounts for the single error, and it is absent from openedUrls.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Engine_Device, PreferencesByType) {
    FakeDevice device;
    device.SetPrefString("name", "Mio");
    device.SetPrefInt("count", 3);
    EXPECT_TRUE(device.HasPref("name"));
    EXPECT_EQ(device.GetPrefString("name"), "Mio");
    EXPECT_EQ(device.GetPrefInt("count"), 3);
    // The other type, or nothing, gives the fallback.
    EXPECT_EQ(device.GetPrefInt("name", -1), -1);
    // An int is not converted to text: "count" holds 3, yet reading it as a string gives the
    // fallback.
    EXPECT_EQ(device.GetPrefString("count", "none"), "none");
    EXPECT_EQ(device.GetPrefString("missing", "none"), "none");
    device.DeletePref("name");
    EXPECT_FALSE(device.HasPref("name"));
    EXPECT_EQ(device.GetPrefString("name"), "");
}

TEST(Engine_Device, FakeTemporaryDataFolderGoesWithTheDevice) {
    std::filesystem::path folder;
    {
        FakeDevice device;
        folder = device.DataFolder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(device.DataFolder(), folder);
        // The unnamed device exists at the same time as `device`, so the two must have picked
        // different folders.
        EXPECT_NE(folder, FakeDevice().DataFolder());
    }
    EXPECT_FALSE(std::filesystem::exists(folder));

    TestFolder dir;
    {
        // A folder handed in by the caller is not the device's to delete, so it outlives `given`,
        // unlike the temporary one above.
        FakeDevice given(dir / "data");
        EXPECT_EQ(given.DataFolder(), dir / "data");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST(Engine_Device, PreferencesFilePersistsAndSurvivesCorruption) {
    TestFolder dir;
    auto file = dir / "prefs.json";
    {
        Preferences prefs(file);
        prefs.SetString("lang", "日本語");
        prefs.SetInt("volume", 7);
        prefs.Delete("volume");
        prefs.SetInt("launches", 2);
    }
    Preferences again(file);
    EXPECT_EQ(again.GetString("lang"), "日本語");
    EXPECT_FALSE(again.Has("volume"));
    EXPECT_EQ(again.GetInt("launches"), 2);

    dir.Write("prefs.json", "{\"lang\": ");
    LogCapture log;
    // The capture has to exist before this line, since the unreadable file is reported while the
    // object is constructed.
    Preferences broken(file);
    EXPECT_FALSE(broken.Has("lang"));
    EXPECT_TRUE(log.ErrorMentions("prefs.json"));
    broken.SetInt("launches", 1);
    // `broken` is still alive here, so SetInt must already have put the value on disk rather than
    // leave that to the destructor. It also shows that a corrupt file can be written over.
    EXPECT_EQ(Preferences(file).GetInt("launches"), 1);
}

TEST(Engine_Device, DesktopLanguageFromTheLocale) {
    // The code is the part before `_`, `-` or `.`, in lower case: "JA_jp" gives "ja". "C" and
    // "POSIX" name no language and give an empty string.
    const std::pair<const char*, const char*> codes[] = {
        {"ja_JP.UTF-8", "ja"}, {"en_US", "en"}, {"de", "de"}, {"pt-BR", "pt"}, {"JA_jp", "ja"}, {"C", ""},
        {"POSIX", ""},         {"C.UTF-8", ""}, {"", ""},
    };
    for (auto [locale, code] : codes) EXPECT_EQ(DesktopDevice::LanguageCode(locale), code) << locale;

    // These can take precedence over LANG, so a value from the shell that runs the tests would
    // spoil the cases below.
    ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    DesktopDevice device;
    {
        ScopedEnv lang("LANG", "ja_JP.UTF-8");
        EXPECT_EQ(device.SystemLanguage(), "ja");
    }
    {
        ScopedEnv lang("LANG", "C");
        // "C" has no language code, so SystemLanguage falls back to English.
        EXPECT_EQ(device.SystemLanguage(), "en");
    }
}

TEST(Engine_Device, DesktopDataFolderAndPreferences) {
    TestFolder dir;
    Settings settings = TestSettings((dir / "data").string());
    {
        DesktopDevice device(&settings);
        EXPECT_EQ(device.DataFolder(), dir / "data");
        device.SetPrefInt("launches", 4);
    }
    EXPECT_TRUE(Files::Exists(dir / "data" / DesktopDevice::kPrefsFileName));
    // The first device is gone by now, so the 4 can come only from the file in the data folder.
    DesktopDevice reopened(&settings);
    EXPECT_EQ(reopened.GetPrefInt("launches"), 4);

    // With no "dataDir", SDL's preference path, which follows XDG_DATA_HOME.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
    Settings defaults = TestSettings("");
    DesktopDevice device(&defaults);
    auto folder = device.DataFolder();
    // Both sides are resolved first, so a symlink in the temporary path does not make equal
    // folders look different.
    EXPECT_EQ(std::filesystem::weakly_canonical(folder),
              std::filesystem::weakly_canonical(dir / "xdg" / "MadeInStudio" / "PuzzleGame"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Engine_Device, DesktopWithoutVideo) {
    Settings settings = TestSettings("");
    DesktopDevice device(&settings);
    LogCapture log;
    device.SetClipboard("コピー");
    EXPECT_EQ(device.GetClipboard(), "コピー");
    device.Vibrate(30);
    // Comparing the whole list also shows that the clipboard calls logged nothing at info level.
    EXPECT_EQ(log.infos, std::vector<std::string>{"vibrate 30 ms"});
    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.ErrorMentions("file:///etc/passwd"));

    EXPECT_TRUE(device.IsNetworkReachable());
    // Changed after the device was built: it looks the setting up through its pointer at the time
    // of the call and keeps no copy.
    ASSERT_TRUE(settings.Apply("networkReachable=false"));
    EXPECT_FALSE(device.IsNetworkReachable());
}

TEST(Engine_Device, CurrentDeviceCanBeReplaced) {
    Device& desktop = CurrentDevice();
    EXPECT_NE(dynamic_cast<DesktopDevice*>(&desktop), nullptr);
    FakeDevice fake;
    SetCurrentDevice(&fake);
    CurrentDevice().Vibrate(10);
    EXPECT_EQ(fake.vibrations(), std::vector<int>{10});
    // Must happen before `fake` goes out of scope. The same desktop object comes back, so the
    // reference taken at the start is still valid.
    SetCurrentDevice(nullptr);
    EXPECT_EQ(&CurrentDevice(), &desktop);
}

}  // namespace
}  // namespace eng
