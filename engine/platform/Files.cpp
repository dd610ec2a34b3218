#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace fs = std::filesystem;

namespace eng::Files {
namespace {

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

bool WriteAllFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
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
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        Log::Error("cannot read " + Quoted(path) + ": it is a folder");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read " + Quoted(path) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        Log::Error("cannot read " + Quoted(path) + ": read error");
        return std::nullopt;
    }
    return std::move(out).str();
}

bool WriteAtomic(const fs::path& path, std::string_view bytes) {
    fs::path folder = path.parent_path();
    if (!folder.empty() && !CreateDirectories(folder)) return false;

    // Unique per process and call, so two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write " + Quoted(temp) + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAllFd(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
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
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Remove(const fs::path& path) {
    std::error_code ec;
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
        if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng::Files
