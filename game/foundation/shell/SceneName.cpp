/*
 * Looks up what belongs to a screen: its text, its template name, and the screen that a text
 * stands for. Both directions read one table, so they can't drift apart. Developers' screens sit
 * in a second table that the ordinary lookups skip: "STAGEVIEW" gives NONE from
 * SceneNameFromString, but "StageViewScene" from DeveloperSceneTemplate.
 */
#include "foundation/shell/SceneName.h"

#include <array>

namespace {

struct Screen {
    SceneName name;
    const char* text;
    const char* templateName;
};

// The one place that ties a screen to its template.
constexpr std::array<Screen, 9> kScreens{{
    {SceneName::NONE, "NONE", ""},
    {SceneName::TITLE, "TITLE", "TitleScene"},
    {SceneName::HOME, "HOME", "HomeScene"},
    {SceneName::PUZZLE, "PUZZLE", "PuzzleScene"},
    {SceneName::ADV, "ADV", "ADVScene"},
    {SceneName::RANKING, "RANKING", "RankingScene"},
    {SceneName::ALBUM, "ALBUM", "AlbumScene"},
    {SceneName::SHOP, "SHOP", "ShopScene"},
    {SceneName::LOGIN, "LOGIN", "LoginScene"},
}};

// Developers' screens: no SceneName, so the scene manager makes them by template alone.
constexpr std::array<Screen, 1> kDeveloperScreens{{
    {SceneName::NONE, "STAGEVIEW", "StageViewScene"},
}};

const Screen& Find(SceneName name) {
    for (const Screen& s : kScreens)
        if (s.name == name) return s;
    // The NONE row must stay first: a value without a row, such as 99 cast to SceneName, gets
    // "NONE" and an empty template from it.
    return kScreens[0];
}

}  // namespace

const char* ToString(SceneName name) { return Find(name).text; }

SceneName SceneNameFromString(const std::string& text) {
    for (const Screen& s : kScreens)
        if (text == s.text) return s.name;
    return SceneName::NONE;
}

const char* SceneTemplate(SceneName name) { return Find(name).templateName; }

const char* DeveloperSceneTemplate(const std::string& name) {
    for (const Screen& s : kDeveloperScreens)
        if (name == s.text) return s.templateName;
    return "";
}
