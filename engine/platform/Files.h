#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Plain file access. Failures are logged and reported, never thrown.
namespace Files {
// Enough for any table or text the game ships; callers reading files a user can replace pass
// their own, smaller limit.
inline constexpr uint64_t kDefaultReadLimit = 64ull << 20;

bool Exists(const std::filesystem::path& path);
// The whole file as bytes, or nullopt (logged, and the reason in `why` when given) when it
// cannot be read. Only regular files are read, and only up to `maxBytes`: a FIFO, a device or a
// huge file in place of a data file would block the game or exhaust its memory.
std::optional<std::string> ReadAll(const std::filesystem::path& path, uint64_t maxBytes = kDefaultReadLimit,
                                   std::string* why = nullptr);
// Writes a temporary file next to the target, flushes and fsyncs it, then renames it over the
// target, so a crash leaves either the old or the new file. Creates the folder when missing. The
// temporary is created new (never through a name planted beforehand, never through a symlink)
// and named "<target>.tmp-<pid>-<random>".
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
// Removes the temporaries WriteAtomic left next to `target` when a process writing it was
// killed: those of processes no longer running, and this process's own (call it before this
// process writes the target). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& target);
bool CreateDirectories(const std::filesystem::path& folder);
// Replaces `to` when it exists.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// True when the file is gone afterwards (also when it never existed).
bool Remove(const std::filesystem::path& path);
// Names (not paths) of the regular files directly in `folder`, sorted; empty when there is no folder.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);

// Tests: WriteAtomic syncs the temporary and then the folder through this function (::fsync when
// none is set); a failure it reports fails the write as a failing fsync would.
using SyncFunction = int (*)(int fd);
void SetSyncFunctionForTest(SyncFunction sync);
}  // namespace Files

}  // namespace eng
