#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"

// The story effect templates by resource folder, in the order they were added (the game's own
// register under "Effect/ADV/"; tests add folders of their own).
class ADVEffectCatalog {
public:
    struct Entry {
        std::string name;
        TemplateRef effect;
    };
    static void Add(const std::string& folder, const std::string& name, TemplateRef effect);
    static const std::vector<Entry>& Folder(const std::string& folder);
    static void Clear(const std::string& folder);
};

// Makes the short-lived story effects: loads the templates of its folder once per story screen,
// then creates them on demand under `root`, each destroyed 10 s later.
class ADVEffectController : public eng::Component {
public:
    static constexpr double kLifeSeconds = 10;

    eng::Handle<eng::Object> root;
    std::map<std::string, TemplateRef> effectDictionary;
    std::string resourcePath = "Effect/ADV/";

    // One frame a template; of two with one name the first stays (the second is logged).
    eng::Routine Load();
    // At `pos` under the root (canvas units from its centre, y down); "Not found : " for a name
    // that was not loaded.
    void CreateEffect(const std::string& name, eng::Vec2 pos);
};

// Registers the game's story effects ("Effect/ADV/<name>") as templates and in the catalogue.
void RegisterADVEffects();
