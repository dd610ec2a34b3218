#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace eng {

// Key -> value settings in three layers: the shipped file (assets/settings.json) defines every key,
// its type and its default; a user file and then "--set key=value" may change values of known keys.
// A key the shipped file does not have is an error naming it.
//
// A number key may have a range in the shipped file's "ranges" object ({"key": [lowest, highest]});
// a value outside it is an error naming the key, like an unknown key.
//
// Secrets (keys, IVs, passwords, client secrets) are never printed. A key is secret when the
// shipped file's "secrets" array lists it; as a safety net, so is any key whose name contains
// "secret", "password", "passward" or "key" (any case) or "IV".
class Settings {
public:
    // Replaces everything with the contents of a shipped file: a flat JSON object of string, number
    // and bool members, plus the optional "secrets" array of key names and "ranges" object.
    bool LoadShipped(const std::filesystem::path& file, std::string* error = nullptr);
    bool LoadShippedText(std::string_view json, std::string* error = nullptr);
    // A flat object of known keys with values of the shipped types. A missing file is an error:
    // callers check first when the file is optional.
    bool LoadUser(const std::filesystem::path& file, std::string* error = nullptr);
    bool LoadUserText(std::string_view json, std::string* error = nullptr);
    // "key=value" from the command line; the value is read as the key's type ("true"/"false"/"1"/"0"
    // for bools, decimal numbers, any text for strings).
    bool Apply(std::string_view assignment, std::string* error = nullptr);
    // A JSON value of the key's type (an integer also sets a floating key).
    bool Set(std::string_view key, const OrderedJson& value, std::string* error = nullptr);

    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // A missing key or a value of another type gives the fallback (and an error log).
    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    int64_t GetInt(std::string_view key, int64_t fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    bool IsSecret(std::string_view key) const;
    // "key=value, ..." in file order with secrets shown as ***.
    std::string DescribeForLog() const;

private:
    bool Merge(const OrderedJson& object, const std::string& source, std::string* error);
    const OrderedJson* Find(std::string_view key) const;
    const OrderedJson* Shipped(std::string_view key) const;
    // Empty when `value` fits the key's range (or it has none), else the error naming the key.
    std::string CheckRange(std::string_view key, const OrderedJson& value) const;

    // The shipped values fix each key's type; values_ holds what is in force.
    OrderedJson shipped_ = OrderedJson::object();
    OrderedJson values_ = OrderedJson::object();
    std::set<std::string, std::less<>> secrets_;
    OrderedJson ranges_ = OrderedJson::object();
};

// assets/settings.json under the current assets root.
std::filesystem::path ShippedSettingsPath();
// The game's settings; the first call loads the shipped file (an error there is logged).
Settings& GameSettings();

}  // namespace eng
