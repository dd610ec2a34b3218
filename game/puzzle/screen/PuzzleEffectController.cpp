/*
 * Keeps the break effects by name, hands out the item effects and passes sounds on to the sound
 * manager. Names are loaded either over several frames or at once, both through AddEffect, and
 * later lookups read the same dictionary. A failed lookup gives an unset template, so callers must
 * check it before building.
 */
#include "puzzle/screen/PuzzleEffectController.h"

#include <vector>

#include "core/World.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/screen/BreakEffects.h"

const std::vector<std::string>& PuzzleEffectController::EffectNames() { return BreakEffects::Names(); }

bool PuzzleEffectController::AddEffect(const std::string& name) {
    // The first of a name wins.
    if (dictionaryEffect.count(name)) return false;
    TemplateRef look = BreakEffects::Find(name);
    // Nothing is stored for a name without a look, so a later call can try it again.
    if (!look.IsSet()) return false;
    dictionaryEffect[name] = std::move(look);
    // An earlier miss of this name is forgotten now that it can be found.
    missed_.erase(name);
    return true;
}

// Waits a frame only after an effect was really added; names already held or without a look cost
// none.
eng::Routine PuzzleEffectController::LoadPuzzleEffect() {
    for (const std::string& name : EffectNames())
        if (AddEffect(name)) co_await eng::NextFrame();
    Loggeer::DebugLog("Find PuzzleEffect : " + std::to_string(dictionaryEffect.size()));
}

void PuzzleEffectController::LoadPuzzleEffectNow() {
    for (const std::string& name : EffectNames()) AddEffect(name);
    Loggeer::DebugLog("Find PuzzleEffect : " + std::to_string(dictionaryEffect.size()));
}

TemplateRef PuzzleEffectController::GetBreakEffect(const std::string& effectName) {
    if (effectName.empty()) return {};
    auto it = dictionaryEffect.find(effectName);
    if (it != dictionaryEffect.end()) return it->second;
    // Once per name: a table naming a missing effect must not flood the log on every hit.
    if (missed_.insert(effectName).second) Loggeer::DebugLogTextRed("PuzzleEffect NotFound : " + effectName);
    return {};
}

// These templates come from their own fields and don't depend on the dictionary being loaded.
TemplateRef PuzzleEffectController::GetItemEffect(ItemState state) const {
    switch (state) {
        case ItemState::Item1: return skill1;
        case ItemState::Item2: return skill2;
        case ItemState::Item3: return skill3;
        case ItemState::Item4: return skill4;
        default: return {};
    }
}

// Can be called without a controller in the scene: the result is then unset and no miss is logged.
TemplateRef PuzzleEffectController::FindBreakEffect(const std::string& effectName) {
    if (effectName.empty()) return {};
    PuzzleEffectController* registry = Instance();
    return registry ? registry->GetBreakEffect(effectName) : TemplateRef();
}

void PuzzleEffectController::PlaySE(const std::string& name) {
    if (name.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(name, false);
}

void PuzzleEffectController::PlayBGM(const std::string& name, bool loop) {
    if (name.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(name, loop);
}
