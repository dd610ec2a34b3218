#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Json.h"

// What every flow test needs: a fresh data folder and a way to read what the game dumped.
namespace flow {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "puzzle-flow-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline eng::Json ReadDump(const std::string& file) {
    auto doc = eng::ParseJson(ReadFile(file));
    return doc ? *doc : eng::Json();
}

// The first object of that name in a dumped tree, or null.
inline const eng::Json* FindObject(const eng::Json& nodes, const std::string& name) {
    if (!nodes.is_array()) return nullptr;
    for (const auto& node : nodes) {
        if (node.value("name", "") == name) return &node;
        if (node.contains("children"))
            if (const eng::Json* found = FindObject(node["children"], name)) return found;
    }
    return nullptr;
}

}  // namespace flow
