#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Resource paths are relative to the assets root, '/'-separated, usually without extension
// ("CsvData/BlockData", "Sound/se/Tap").

// Defaults to the build's assets/ folder; the app may move it (an installed copy, a test fixture).
const std::filesystem::path& AssetsRoot();
void SetAssetsRoot(std::filesystem::path root);

// Paths often come from table data, so anything that could leave the assets root is refused
// (logged): empty paths or names, "..", absolute paths, backslashes.
bool IsSafeResourcePath(std::string_view path);

// The order in which a path without extension is tried: the exact name, then pictures, data,
// then sounds (an uncompressed clip wins over a compressed one of the same stem).
inline constexpr std::array<std::string_view, 7> kResourceExtensions{"",     ".png", ".json", ".csv",
                                                                     ".txt", ".wav", ".ogg"};

// The file of `path` + the first extension in `extensions` that names a regular file, or nullopt.
std::optional<std::filesystem::path> ResolveResource(
    std::string_view path, std::span<const std::string_view> extensions = kResourceExtensions);

// Text of a resource with a leading UTF-8 BOM dropped; nullopt (logged) when missing or unsafe.
std::optional<std::string> LoadText(std::string_view path,
                                    std::span<const std::string_view> extensions = kResourceExtensions);

// Stems of the files of a resource folder, sorted and unique ("Sound/se" -> every effect clip).
std::vector<std::string> ListResourceFolder(std::string_view path);

}  // namespace eng
