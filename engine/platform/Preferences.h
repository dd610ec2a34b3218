#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Json.h"

namespace eng {

// Local key -> text or integer preferences. With a file, it is read once at construction and
// rewritten atomically after every change; without one, everything stays in memory.
class Preferences {
public:
    Preferences() = default;
    explicit Preferences(std::filesystem::path file);

    bool Has(const std::string& key) const;
    // The fallback when the key is missing or holds the other type.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void Delete(const std::string& key);

private:
    void Save() const;

    std::optional<std::filesystem::path> file_;
    Json values_ = Json::object();
};

}  // namespace eng
