/*
 * Reads settings from JSON or command-line text, checks them against the shipped values and
 * ranges, and answers typed lookups. A shipped load fills all four members and has to come first,
 * because user text, Apply and Set accept just the keys it defined. LoadUserText and Set go
 * through Merge, while Apply parses its own text; on these paths CheckRange runs before values_
 * changes. Later calls overwrite earlier ones, so the layering comes from the order of the calls.
 * The getters look in values_ and log before they return a fallback.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/Log.h"
#include "platform/Csv.h"
#include "platform/Files.h"
#include "platform/Resources.h"

namespace eng {
namespace {

// Both names are reserved: the shipped loader skips them as settings, so a user file that contains
// one is refused as having an unknown setting.
constexpr std::string_view kSecretsMember = "secrets";
constexpr std::string_view kRangesMember = "ranges";
// Settings files are a few lines; anything this large is not one.
constexpr uint64_t kMaxSettingsFileBytes = 1 << 20;

// Returns false in every case, so a caller can report and leave in one statement. A null `error`
// drops the text.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string Quote(std::string_view key) { return "\"" + std::string(key) + "\""; }

const char* TypeName(const OrderedJson& v) {
    if (v.is_boolean()) return "a bool";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    return "a text";
}

// Not symmetric: a floating setting accepts a whole number, but an integer setting refuses 3.0.
// The integer test has to come before the general number test, since integers pass both.
bool SameType(const OrderedJson& shipped, const OrderedJson& value) {
    if (shipped.is_boolean()) return value.is_boolean();
    if (shipped.is_number_integer()) return value.is_number_integer();
    if (shipped.is_number()) return value.is_number();
    return value.is_string();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Reads command-line text as a value of the shipped value's type.
std::optional<OrderedJson> ParseAs(const OrderedJson& shipped, std::string_view text) {
    if (shipped.is_string()) return OrderedJson(std::string(text));
    if (shipped.is_boolean()) {
        auto b = ParseBool(text);
        if (b) return OrderedJson(*b);
        return std::nullopt;
    }
    // from_chars stops at the first character it can't use, so a number counts only when it ends
    // at `end`: "12px" is refused, and so is "1.5" for an integer setting.
    const char* end = text.data() + text.size();
    if (shipped.is_number_integer()) {
        int64_t i = 0;
        auto r = std::from_chars(text.data(), end, i);
        if (!text.empty() && r.ec == std::errc() && r.ptr == end) return OrderedJson(i);
        // A second try for whole numbers above the signed range: 9223372036854775808 overflows
        // int64_t but fits uint64_t.
        uint64_t u = 0;
        r = std::from_chars(text.data(), end, u);
        if (!text.empty() && r.ec == std::errc() && r.ptr == end) return OrderedJson(u);
        return std::nullopt;
    }
    double d = 0;
    auto r = std::from_chars(text.data(), end, d);
    if (!text.empty() && r.ec == std::errc() && r.ptr == end) return OrderedJson(d);
    return std::nullopt;
}

// a < b; whole numbers compare exactly, whether the parser made them signed or unsigned.
bool Below(const OrderedJson& a, const OrderedJson& b) {
    // One floating side is enough to compare both as doubles, so an integer setting may have a
    // range such as [0.5, 2.5].
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() < b.get<double>();
    // Signs are settled before the values are read in a common type. For -1 and 5 the signs
    // differ, so the answer is aNegative, true; reading -1 as uint64_t would make it the larger
    // one.
    const bool aNegative = !a.is_number_unsigned() && a.get<int64_t>() < 0;
    const bool bNegative = !b.is_number_unsigned() && b.get<int64_t>() < 0;
    if (aNegative != bNegative) return aNegative;
    if (aNegative) return a.get<int64_t>() < b.get<int64_t>();
    return a.get<uint64_t>() < b.get<uint64_t>();
}

// Both ends belong to the range: with [1, 10], 1 and 10 pass and 11 fails. `range` must already be
// a pair of numbers, which LoadShippedText checks before it stores one.
bool InRange(const OrderedJson& value, const OrderedJson& range) {
    return !Below(value, range[0]) && !Below(range[1], value);
}

}  // namespace

// `why` carries the inner reason out of the reader or the parser, and the file name is put in
// front of it here.
bool Settings::LoadShipped(const std::filesystem::path& file, std::string* error) {
    std::string why;
    auto text = Files::ReadAll(file, kMaxSettingsFileBytes, &why);
    if (!text) return Fail(error, "cannot read settings file " + file.string() + " (" + why + ")");
    if (!LoadShippedText(*text, &why)) return Fail(error, file.string() + ": " + why);
    return true;
}

bool Settings::LoadShippedText(std::string_view json, std::string* error) {
    std::string why;
    auto doc = ParseOrderedJson(json, &why);
    if (!doc) return Fail(error, "not JSON (" + why + ")");
    if (!doc->is_object()) return Fail(error, "not a JSON object");

    // Everything is built in locals and moved into the members at the end, so a failure at any
    // point leaves the earlier settings in force.
    OrderedJson values = OrderedJson::object();
    std::set<std::string, std::less<>> secrets;
    for (const auto& [key, value] : doc->items()) {
        if (key == kSecretsMember || key == kRangesMember) continue;
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
            return Fail(error, "setting " + Quote(key) + " must be a text, number or bool");
        values[key] = value;
    }
    // Runs after all values are collected, so "secrets" may stand before or after the settings it
    // names. A misspelled name fails the load instead of leaving a setting unmasked.
    if (auto it = doc->find(kSecretsMember); it != doc->end()) {
        if (!it->is_array()) return Fail(error, "\"secrets\" must be an array of setting names");
        for (const auto& name : *it) {
            if (!name.is_string() || !values.contains(name.get<std::string>()))
                return Fail(error, "\"secrets\" names unknown setting " +
                                       name.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            secrets.insert(name.get<std::string>());
        }
    }
    OrderedJson ranges = OrderedJson::object();
    if (auto it = doc->find(kRangesMember); it != doc->end()) {
        if (!it->is_object()) return Fail(error, "\"ranges\" must map setting names to [lowest, highest]");
        for (const auto& [key, range] : it->items()) {
            auto value = values.find(key);
            if (value == values.end() || !value->is_number())
                return Fail(error, "\"ranges\" names " + Quote(key) + ", which is not a number setting");
            if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number() ||
                Below(range[1], range[0]))
                return Fail(error, "range of " + Quote(key) + " must be [lowest, highest]");
            // The shipped default has to obey its own range too: a default of 12 with [1, 10]
            // fails the whole load.
            if (!InRange(*value, range)) return Fail(error, "setting " + Quote(key) + " lies outside its own range");
            ranges[key] = range;
        }
    }
    // The copy has to come before the move on the next line, which leaves `values` without its
    // contents. Values set earlier by a user file or the command line are gone after this.
    shipped_ = values;
    values_ = std::move(values);
    secrets_ = std::move(secrets);
    ranges_ = std::move(ranges);
    return true;
}

bool Settings::LoadUser(const std::filesystem::path& file, std::string* error) {
    // Tested apart from the read so that a missing file gets its own message.
    if (!Files::Exists(file)) return Fail(error, "settings file " + file.string() + " does not exist");
    std::string why;
    auto text = Files::ReadAll(file, kMaxSettingsFileBytes, &why);
    if (!text) return Fail(error, "cannot read settings file " + file.string() + " (" + why + ")");
    if (!LoadUserText(*text, &why)) return Fail(error, file.string() + ": " + why);
    return true;
}

bool Settings::LoadUserText(std::string_view json, std::string* error) {
    std::string why;
    auto doc = ParseOrderedJson(json, &why);
    if (!doc) return Fail(error, "not JSON (" + why + ")");
    if (!doc->is_object()) return Fail(error, "not a JSON object");
    return Merge(*doc, "user settings", error);
}

// Both loops rely on values_ having the same keys as shipped_: the first refuses unknown keys, so
// the second replaces values and never adds a key. An empty object succeeds and changes nothing.
bool Settings::Merge(const OrderedJson& object, const std::string& source, std::string* error) {
    // Checks everything first so that a bad file changes nothing.
    for (const auto& [key, value] : object.items()) {
        const OrderedJson* shipped = Shipped(key);
        if (!shipped) return Fail(error, source + ": unknown setting " + Quote(key));
        if (!SameType(*shipped, value))
            return Fail(error, source + ": setting " + Quote(key) + " must be " + TypeName(*shipped));
        if (std::string why = CheckRange(key, value); !why.empty()) return Fail(error, source + ": " + why);
    }
    for (const auto& [key, value] : object.items()) {
        // A floating key stays floating when given a whole number.
        bool floating = Shipped(key)->is_number_float();
        // For a floating key, 2 is stored as 2.0. Other values already have the shipped type and
        // are copied as they are.
        values_[key] = floating ? OrderedJson(value.get<double>()) : value;
    }
    return true;
}

bool Settings::Apply(std::string_view assignment, std::string* error) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c". "=x" is refused for its empty key,
    // while "a=" gives an empty text, which a text setting takes and a number or bool setting
    // refuses.
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) return Fail(error, "--set needs key=value, got " + Quote(assignment));
    std::string_view key = assignment.substr(0, eq);
    std::string_view text = assignment.substr(eq + 1);
    const OrderedJson* shipped = Shipped(key);
    if (!shipped) return Fail(error, "unknown setting " + Quote(key));
    // ParseAs already yields the shipped type, a double for a floating key, so the result can be
    // stored without Merge's conversion.
    auto value = ParseAs(*shipped, text);
    if (!value) return Fail(error, "setting " + Quote(key) + " must be " + TypeName(*shipped) + ", got " + Quote(text));
    if (std::string why = CheckRange(key, *value); !why.empty()) return Fail(error, why);
    values_[std::string(key)] = std::move(*value);
    return true;
}

bool Settings::Set(std::string_view key, const OrderedJson& value, std::string* error) {
    // Wraps the pair in a one-member object so that Merge applies the same type, range and
    // conversion rules as for a user file.
    OrderedJson one = OrderedJson::object();
    one[std::string(key)] = value;
    return Merge(one, "setting", error);
}

// Expects a number whenever the key has a range. That holds because ranges are stored for number
// settings alone and callers check or parse the type first.
std::string Settings::CheckRange(std::string_view key, const OrderedJson& value) const {
    auto range = ranges_.find(std::string(key));
    if (range == ranges_.end() || InRange(value, *range)) return {};
    return "setting " + Quote(key) + " must be from " + (*range)[0].dump() + " to " + (*range)[1].dump() + ", got " +
           value.dump();
}

// The pointer leads into values_, so use it before the settings are loaded again. Null means the
// key is unknown.
const OrderedJson* Settings::Find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &*it;
}

const OrderedJson* Settings::Shipped(std::string_view key) const {
    auto it = shipped_.find(std::string(key));
    return it == shipped_.end() ? nullptr : &*it;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

// Keys come in the order of the shipped file, since later layers replace values in place.
std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_.items()) keys.push_back(key);
    return keys;
}

// The log line names the key but not its value. The same holds for the other getters.
std::string Settings::GetString(std::string_view key, const std::string& fallback) const {
    const OrderedJson* v = Find(key);
    if (v && v->is_string()) return v->get<std::string>();
    Log::Error("setting " + Quote(key) + (v ? " is not a text" : " is unknown"));
    return fallback;
}

int64_t Settings::GetInt(std::string_view key, int64_t fallback) const {
    const OrderedJson* v = Find(key);
    // A floating value is refused here even when it is whole, such as 3.0.
    if (v && v->is_number_integer()) return v->get<int64_t>();
    Log::Error("setting " + Quote(key) + (v ? " is not an integer" : " is unknown"));
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    const OrderedJson* v = Find(key);
    // Integer settings can be read as doubles too, so this is wider than GetInt.
    if (v && v->is_number()) return v->get<double>();
    Log::Error("setting " + Quote(key) + (v ? " is not a number" : " is unknown"));
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const OrderedJson* v = Find(key);
    if (v && v->is_boolean()) return v->get<bool>();
    Log::Error("setting " + Quote(key) + (v ? " is not a bool" : " is unknown"));
    return fallback;
}

bool Settings::IsSecret(std::string_view key) const {
    if (secrets_.contains(key)) return true;
    // Name matching covers settings the "secrets" array leaves out: "ApiKey" becomes "apikey",
    // which contains "key". It also masks harmless names that contain one of the words.
    std::string lower = Lower(key);
    for (std::string_view word : {"secret", "password", "passward", "key"})
        if (lower.find(word) != std::string::npos) return true;
    // Searched in the original spelling, because a match in any case would also mask names such as
    // "driveSpeed".
    return key.find("IV") != std::string_view::npos;
}

std::string Settings::DescribeForLog() const {
    std::string out;
    // Texts are dumped as JSON and so keep their quotes: a text a and a number b give a="x", b=3.
    for (const auto& [key, value] : values_.items()) {
        if (!out.empty()) out += ", ";
        // A text set from the command line may be any bytes: shown, never thrown over.
        out +=
            key + "=" +
            (IsSecret(key) ? std::string("***") : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return out;
}

std::filesystem::path ShippedSettingsPath() { return AssetsRoot() / "settings.json"; }

Settings& GameSettings() {
    // Built once, on the first call, from the assets root of that moment, so SetAssetsRoot has to
    // be called before it. If the load fails the object stays empty, and each typed lookup logs
    // and returns its fallback.
    static Settings settings = [] {
        Settings s;
        std::string error;
        if (!s.LoadShipped(ShippedSettingsPath(), &error)) Log::Error(error);
        return s;
    }();
    return settings;
}

}  // namespace eng
