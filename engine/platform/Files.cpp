/*
 * Reads, replaces and lists files on POSIX, reporting failures through return values and mostly
 * the log as well. WriteAtomic writes a temporary beside the target, syncs it, renames it over the
 * target and then syncs the folder, in that order. The temporary's name carries the process id,
 * which RemoveStaleTemporaries later reads to tell abandoned files from those of a running
 * process. The sync function and the random generator are the only state shared between calls.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>

#include "core/Log.h"

namespace fs = std::filesystem;

namespace eng::Files {
namespace {

// CreateTemporary writes this mark and TemporaryOwner looks for it; the two must agree or
// leftovers are never found.
constexpr std::string_view kTempMark = ".tmp-";

// Null means the real fsync. It is atomic because a write on another thread may read it while it
// is being set.
std::atomic<SyncFunction> gSync{nullptr};

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

int Sync(int fd) {
    SyncFunction f = gSync.load();
    return f ? f(fd) : ::fsync(fd);
}

bool WriteAllFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, or be interrupted by a signal before taking any,
        // hence the loop.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder entry itself is on disk.
void SyncFolder(const fs::path& folder) {
    // A bare file name has no parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so a failure here does not turn the write into
    // an error.
    if (fd < 0) return;
    Sync(fd);
    ::close(fd);
}

// Eight letters and digits nobody can guess ahead of the write.
std::string RandomSuffix() {
    static std::mutex mutex;
    static std::mt19937_64 rng{std::random_device{}() ^
                               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The generator changes with each draw, so threads must take turns.
    std::lock_guard<std::mutex> lock(mutex);
    std::string s(8, 'a');
    for (char& c : s) c = kChars[rng() % kChars.size()];
    return s;
}

// A new temporary next to `path`, opened for writing; -1 (errno set) when none could be made.
int CreateTemporary(const fs::path& path, fs::path& temp) {
    const std::string prefix = path.string() + std::string(kTempMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 32; ++attempt) {
        temp = prefix + RandomSuffix();
        // O_EXCL: a name planted beforehand (a file, a symlink) is never written through.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors, such as a missing
        // permission, return at once with errno intact for the caller's log.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The pid in "<target>.tmp-<pid>-<suffix>", or 0 when `name` is not a temporary of `target`.
pid_t TemporaryOwner(std::string_view name, std::string_view target) {
    // For target "save.json", the name "save.json.tmp-412-ab12cd34" loses the target, then the
    // mark, and the digits before the dash give 412.
    if (name.size() <= target.size() + kTempMark.size() || name.substr(0, target.size()) != target) return 0;
    name.remove_prefix(target.size());
    if (name.substr(0, kTempMark.size()) != kTempMark) return 0;
    name.remove_prefix(kTempMark.size());
    size_t dash = name.find('-');
    // Both the process id and the suffix must be present.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 >= name.size()) return 0;
    long long pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    if (ec != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 is never delivered and only asks whether the process exists. EPERM means that it does
// but belongs to another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void SetSyncFunctionForTest(SyncFunction sync) { gSync.store(sync); }

bool Exists(const fs::path& path) {
    // With the error code form, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> ReadAll(const fs::path& path, uint64_t maxBytes, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        Log::Error("cannot read " + Quoted(path) + ": " + reason);
        if (why) *why = reason;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on whichever return is taken.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    const auto limitText = [&] { return "larger than the limit of " + std::to_string(maxBytes) + " bytes"; };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(limitText());

    std::string out;
    // One byte more than the size, so the end shows without a second buffer.
    out.resize(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size) + 1, maxBytes + 1)));
    size_t used = 0;
    // The file may grow while it is read: read on until its end, one byte past the limit at most.
    for (;;) {
        // With a 10-byte file and a limit of 100 the buffer starts at 11. If the file grows and
        // fills it, the buffer becomes 101, the smaller of 101 and 4096; filling that too proves
        // the limit is passed.
        if (used == out.size()) {
            if (out.size() > maxBytes) return fail(limitText());
            out.resize(std::min<uint64_t>(maxBytes + 1, std::max<uint64_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > maxBytes) return fail(limitText());
    out.resize(used);
    return out;
}

bool WriteAtomic(const fs::path& path, std::string_view bytes) {
    fs::path folder = path.parent_path();
    if (!folder.empty() && !CreateDirectories(folder)) return false;

    fs::path temp;
    // The temporary lies in the target's folder because rename cannot cross file systems. Readers
    // of the path see the old content or the new, never a part.
    int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        Log::Error("cannot write " + Quoted(temp) + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAllFd(fd, bytes) && Sync(fd) == 0;
    // close may overwrite errno, so the reason for a failed write is saved first.
    int savedErrno = errno;
    // close stands first so that it runs even when the write has failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::Error("cannot write " + Quoted(temp) + ": " + std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot replace " + Quoted(path) + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

int RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const pid_t self = ::getpid();
    int removed = 0;
    std::error_code ec;
    // A folder that is missing or cannot be read ends the loop without an exception, leaving the
    // count so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const pid_t owner = TemporaryOwner(entry, name);
        // This process's own id counts as stale, since an earlier process may have had the same
        // one. Call this only while no write to `target` is under way here.
        if (owner == 0 || (owner != self && ProcessRuns(owner))) continue;
        std::error_code typeEc;
        // A folder of that name is nobody's temporary.
        if (it->symlink_status(typeEc).type() == fs::file_type::directory) continue;
        // unlink removes a symlink itself and not what it points to.
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Info("removed the temporary " + Quoted(it->path()) + " a stopped write left");
        }
    }
    return removed;
}

bool CreateDirectories(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error("cannot create folder " + Quoted(folder) + ": " +
                   (ec ? ec.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

bool Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // An existing file at `to` is replaced. Unlike WriteAtomic, nothing is synced here, so the
    // change may not survive a power loss.
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Remove(const fs::path& path) {
    std::error_code ec;
    // A path that does not exist is no error, so removing it twice succeeds. An empty folder is
    // removed as well.
    fs::remove(path, ec);
    if (ec) {
        Log::Error("cannot remove " + Quoted(path) + ": " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> ListFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // Subfolders are left out, while a symlink to a regular file is listed, because the test
        // follows links.
        if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng::Files
