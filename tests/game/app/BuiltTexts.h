#pragma once
// Every text of every registered template as the player reads it in one language: each template
// built in a world of its own; a layout built before the language is known carries its English in
// a TextLanguage, which is what English shows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/ui/TextLanguage.h"
#include "ui/Text.h"

namespace builttexts {

inline std::string PathOf(const eng::Object* o) {
    std::string path = o->name();
    for (const eng::Object* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Sets the language, then calls see(text, shown) for every text of every template.
inline void ForEach(bool japanese, const std::function<void(const eng::Text&, const std::string&)>& see) {
    UserData::language = japanese ? SystemLanguage::Japanese : SystemLanguage::English;
    for (const std::string& name : eng::Templates::Names()) {
        eng::World world;
        eng::World::SetCurrent(&world);
        eng::Object* built = world.Instantiate(name);
        EXPECT_NE(built, nullptr) << name;
        if (built) {
            std::map<const eng::Text*, std::string> english;
            for (TextLanguage* l : built->GetComponentsInChildren<TextLanguage>(true)) {
                const eng::Text* t = l->text ? l->text.Get() : l->gameObject().GetComponent<eng::Text>();
                if (t) english[t] = l->englishText;
            }
            for (const eng::Text* t : built->GetComponentsInChildren<eng::Text>(true)) {
                auto swapped = english.find(t);
                see(*t, !japanese && swapped != english.end() ? swapped->second : t->text);
            }
        }
        eng::World::SetCurrent(nullptr);
    }
}

}  // namespace builttexts
