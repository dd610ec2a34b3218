/*
 * Keeps preferences as one JSON object in memory, loaded at construction and written back whole by
 * Save after a change. Getters read that object and check the stored type; the file is not read
 * again, so edits made to it meanwhile are lost at the next Save.
 */
#include "platform/Preferences.h"

#include "core/Log.h"
#include "platform/Files.h"

namespace eng {

namespace {
// A handful of keys; a larger file is not ours.
constexpr uint64_t kMaxPreferencesBytes = 1 << 20;
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    // Must come before the first write, since it also removes this process's own temporaries.
    Files::RemoveStaleTemporaries(*file_);
    if (!Files::Exists(*file_)) return;
    auto text = Files::ReadAll(*file_, kMaxPreferencesBytes);
    if (!text) return;
    std::string why;
    auto doc = ParseJson(*text, &why);
    // values_ must stay an object: setting a key on a valid document such as "[1]" would throw.
    if (!doc || !doc->is_object()) {
        // Preferences are conveniences: start empty; the next change rewrites the file.
        Log::Error("preferences file " + file_->string() + " is unreadable, starting empty" +
                   (why.empty() ? "" : " (" + why + ")"));
        return;
    }
    values_ = std::move(*doc);
}

bool Preferences::Has(const std::string& key) const { return values_.contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void Preferences::Delete(const std::string& key) {
    // Deleting a missing key leaves the file alone.
    if (values_.erase(key) > 0) Save();
}

void Preferences::Save() const {
    if (file_) Files::WriteAtomic(*file_, values_.dump(2) + "\n");
}

}  // namespace eng
