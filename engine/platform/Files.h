#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Plain file access. Failures are logged and reported, never thrown.
namespace Files {
bool Exists(const std::filesystem::path& path);
// The whole file as bytes, or nullopt (logged) when it cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Writes a temporary file next to the target, flushes and fsyncs it, then renames it over the
// target, so a crash leaves either the old or the new file. Creates the folder when missing.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
bool CreateDirectories(const std::filesystem::path& folder);
// Replaces `to` when it exists.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// True when the file is gone afterwards (also when it never existed).
bool Remove(const std::filesystem::path& path);
// Names (not paths) of the regular files directly in `folder`, sorted; empty when there is no folder.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);
}  // namespace Files

}  // namespace eng
