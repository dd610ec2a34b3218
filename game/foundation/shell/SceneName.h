#pragma once
#include <string>

// The screens. Every value but NONE has a screen template.
enum class SceneName : int {
    NONE = 0,
    TITLE = 1,
    HOME = 2,
    PUZZLE = 3,
    ADV = 4,
    RANKING = 5,
    ALBUM = 6,
    SHOP = 7,
    LOGIN = 8
};

const char* ToString(SceneName name);
// Accepts the names as ToString writes them; NONE for anything else.
SceneName SceneNameFromString(const std::string& text);
// The name of the screen's template: the scene manager creates the screen from it, and each
// screen (or its stand-in) registers under it. "" for NONE.
const char* SceneTemplate(SceneName name);
// Screens no screen change leads to, started by developers with --scene (STAGEVIEW): the
// template for such a name, "" for any other.
const char* DeveloperSceneTemplate(const std::string& name);
