#include "foundation/shell/SceneName.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<SceneName, const char*>, 9> kNames{{
    {SceneName::NONE, "NONE"},
    {SceneName::TITLE, "TITLE"},
    {SceneName::HOME, "HOME"},
    {SceneName::PUZZLE, "PUZZLE"},
    {SceneName::ADV, "ADV"},
    {SceneName::RANKING, "RANKING"},
    {SceneName::ALBUM, "ALBUM"},
    {SceneName::SHOP, "SHOP"},
    {SceneName::LOGIN, "LOGIN"},
}};
}  // namespace

const char* ToString(SceneName name) {
    for (auto& [n, s] : kNames)
        if (n == name) return s;
    return "NONE";
}

SceneName SceneNameFromString(const std::string& text) {
    for (auto& [n, s] : kNames)
        if (text == s) return n;
    return SceneName::NONE;
}
