/*
 * Finds and reads game assets by relative path under one process-wide root folder. Paths pass
 * IsSafeResourcePath before they are joined to the root, so lookups, text loading and folder
 * listing share the same rules. Refusals and missing text files or folders are logged and come
 * back as empty results.
 */
#include "platform/Resources.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

fs::path& Root() {
    static fs::path root = PUZZLE_ASSETS_DIR;
    return root;
}

bool Refuse(std::string_view path, const char* why) {
    Log::Error("refused resource path \"" + std::string(path) + "\": " + why);
    return false;
}

}  // namespace

const fs::path& AssetsRoot() { return Root(); }

void SetAssetsRoot(fs::path root) { Root() = std::move(root); }

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty()) return Refuse(path, "empty");
    // Joining an absolute path with operator/ would discard the root altogether.
    if (path.front() == '/') return Refuse(path, "absolute");
    if (path.find('\\') != std::string_view::npos) return Refuse(path, "backslash");
    if (path.find('\0') != std::string_view::npos) return Refuse(path, "NUL character");
    // Every '/'-separated name must be present and must not climb out.
    size_t start = 0;
    // "Sound/se/" yields "Sound", "se" and a last empty name, which is accepted; "a//b" has its
    // empty name in the middle and is refused.
    while (true) {
        size_t end = path.find('/', start);
        std::string_view name = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        bool last = end == std::string_view::npos;
        // A single trailing '/' ("Sound/se/") names the same folder.
        if (name.empty() && !(last && start > 0)) return Refuse(path, "empty name");
        if (name == "..") return Refuse(path, "\"..\"");
        if (last) break;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> ResolveResource(std::string_view path, std::span<const std::string_view> extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    // The order of `extensions` is the priority: the first one that names a regular file wins. A
    // miss is not logged here, so callers can probe; an empty list finds nothing.
    for (std::string_view ext : extensions) {
        fs::path candidate = Root() / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path, std::span<const std::string_view> extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    auto file = ResolveResource(path, extensions);
    if (!file) {
        Log::Error("resource not found: \"" + std::string(path) + "\" under " + Root().string());
        return std::nullopt;
    }
    auto text = Files::ReadAll(*file);
    // Drops a UTF-8 byte order mark, so parsers see the text from its first real character.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::vector<std::string> ListResourceFolder(std::string_view path) {
    if (!IsSafeResourcePath(path)) return {};
    fs::path folder = Root() / std::string(path);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("resource folder not found: \"" + std::string(path) + "\" under " + Root().string());
        return {};
    }
    std::vector<std::string> stems;
    for (const std::string& name : Files::ListFiles(folder)) {
        // Hidden files (".gitkeep") are no resources.
        if (name.starts_with('.')) continue;
        stems.push_back(fs::path(name).stem().string());
    }
    // Sorted file names do not give sorted stems: "a-b.png" comes before "a.png", but "a" before
    // "a-b". unique drops only neighbours, so the sort also lets "a.ogg" and "a.png" merge into
    // one "a".
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

}  // namespace eng
