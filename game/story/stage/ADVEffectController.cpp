/*
 * Keeps effect templates in one process-wide catalogue by folder and builds story effects from
 * them. Load has to run before CreateEffect, since effects are looked up in the controller's own
 * dictionary and not in the catalogue. For each effect built, the world is given a delayed call
 * that destroys it.
 */
#include "story/stage/ADVEffectController.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"

namespace {

std::map<std::string, std::vector<ADVEffectCatalog::Entry>>& Catalog() {
    static std::map<std::string, std::vector<ADVEffectCatalog::Entry>> catalog;
    return catalog;
}

}  // namespace

void ADVEffectCatalog::Add(const std::string& folder, const std::string& name, TemplateRef effect) {
    Catalog()[folder].push_back({name, std::move(effect)});
}

const std::vector<ADVEffectCatalog::Entry>& ADVEffectCatalog::Folder(const std::string& folder) {
    // Asking for an unknown folder adds an empty list under it, so there is always something to
    // refer to; a later Clear of the folder ends the reference.
    return Catalog()[folder];
}

void ADVEffectCatalog::Clear(const std::string& folder) { Catalog().erase(folder); }

eng::Routine ADVEffectController::Load() {
    // A copy: registering while a story loads must not move the entries under this loop.
    const std::vector<ADVEffectCatalog::Entry> entries = ADVEffectCatalog::Folder(resourcePath);
    for (const ADVEffectCatalog::Entry& entry : entries) {
        if (!effectDictionary.emplace(entry.name, entry.effect).second)
            Loggeer::ErrorLog("ADVEffect : " + entry.name + " is there twice; the first one is kept");
        co_await eng::NextFrame();
    }
    Loggeer::DebugLog("Find ADVEffect : " + std::to_string(effectDictionary.size()));
}

void ADVEffectController::CreateEffect(const std::string& name, eng::Vec2 pos) {
    auto it = effectDictionary.find(name);
    eng::Object* parent = root.Get();
    // An unknown name, a lost root and a template that builds nothing all end in the same log
    // line.
    eng::Object* fx = it != effectDictionary.end() && parent ? it->second.Build(world(), parent) : nullptr;
    if (!fx) {
        Loggeer::ErrorLog("Not found : " + name);
        return;
    }
    fx->transform.position = pos;
    fx->transform.rotation = 0;
    // Gone with the screen already: the call is dropped with its owner.
    eng::Handle<eng::Object> handle = fx->handle();
    eng::World* w = &world();
    w->CallLater(
        kLifeSeconds,
        [handle, w] {
            if (eng::Object* o = handle.Get()) w->Destroy(o);
        },
        fx->Token());
}
