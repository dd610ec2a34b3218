#include "puzzle/screen/PuzzleEffectController.h"

#include <vector>

#include "core/World.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "render/Particles.h"

namespace {

// How one burst looks. White bursts take the block's colour; coloured ones keep their own
// (specials have no colour, so their tint is white).
struct EffectStyle {
    const char* name;
    int burst;
    float speed;
    float lifetime;
    float size;
    float gravity;
    eng::Color color;
};

constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kFire{1.f, 0.72f, 0.28f, 1};
constexpr eng::Color kSpark{0.75f, 0.95f, 1.f, 1};
constexpr eng::Color kGold{1.f, 0.88f, 0.4f, 1};

const std::vector<EffectStyle>& Styles() {
    static const std::vector<EffectStyle> styles = {
        {"eff_break_normal", 10, 420, 0.45f, 34, 900, kWhite},
        {"eff_break_bomb", 28, 700, 0.55f, 48, 600, kFire},
        {"eff_break_rocket", 18, 820, 0.45f, 30, 300, kSpark},
        {"eff_break_cross", 24, 820, 0.5f, 32, 300, kSpark},
        {"eff_break_mirror", 24, 600, 0.6f, 30, 200, {1.f, 0.8f, 0.95f, 1}},
        {"eff_break_bigbomb", 48, 1000, 0.7f, 60, 500, kFire},
        {"eff_break_crossbomb", 40, 900, 0.6f, 50, 500, kFire},
        {"eff_break_destroyer", 60, 1100, 0.8f, 56, 300, {0.85f, 0.7f, 1.f, 1}},
        {"eff_break_amaryllis", 16, 380, 0.8f, 30, -200, {1.f, 0.45f, 0.55f, 1}},
        {"eff_break_jelly", 14, 360, 0.5f, 36, 800, {0.55f, 0.9f, 0.45f, 1}},
        {"eff_break_hell", 36, 700, 0.9f, 50, -300, {0.75f, 0.1f, 0.15f, 1}},
        {"eff_break_box", 14, 450, 0.5f, 30, 1200, {0.7f, 0.5f, 0.3f, 1}},
        {"eff_damage_box", 6, 300, 0.35f, 22, 1200, {0.7f, 0.5f, 0.3f, 1}},
        {"eff_break_balloon", 12, 500, 0.4f, 26, 400, kWhite},
        {"eff_break_boss", 50, 900, 0.9f, 60, 500, kFire},
        {"eff_damage_boss", 10, 400, 0.4f, 30, 600, {1.f, 0.4f, 0.4f, 1}},
        {"eff_break_ice", 14, 420, 0.5f, 28, 900, {0.75f, 0.92f, 1.f, 1}},
        {"eff_break_rope", 10, 380, 0.5f, 26, 900, {0.9f, 0.8f, 0.5f, 1}},
        {"eff_break_mochi", 12, 320, 0.5f, 34, 600, {1.f, 0.97f, 0.9f, 1}},
        {"eff_break_ofuda", 12, 360, 0.6f, 28, 300, {1.f, 0.95f, 0.75f, 1}},
        {PuzzleEffectController::kCombineEffectName, 40, 900, 0.6f, 44, 0, kGold},
    };
    return styles;
}

const EffectStyle* FindStyle(const std::string& name) {
    for (const EffectStyle& s : Styles())
        if (name == s.name) return &s;
    return nullptr;
}

TemplateRef MakeEffect(const EffectStyle& style) {
    return TemplateRef([style](eng::World& world, eng::Object* parent) {
        eng::Object* fx = world.CreateObject(style.name, parent);
        auto* ps = fx->AddComponent<eng::ParticleSystem>();
        ps->burst = style.burst;
        ps->speed = style.speed;
        ps->lifetime = style.lifetime;
        ps->startSize = style.size;
        ps->endSize = 0;
        ps->gravity = style.gravity;
        ps->startColor = style.color;
        ps->endColor = {style.color.r, style.color.g, style.color.b, 0};
        ps->radius = 20;
        ps->drawInCanvasOrder = true;
        return fx;
    });
}

}  // namespace

const std::vector<std::string>& PuzzleEffectController::EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const EffectStyle& s : Styles()) n.push_back(s.name);
        return n;
    }();
    return names;
}

bool PuzzleEffectController::AddEffect(const std::string& name) {
    // The first of a name wins.
    if (dictionaryEffect.count(name)) return false;
    if (const EffectStyle* style = FindStyle(name)) {
        dictionaryEffect[name] = MakeEffect(*style);
        missed_.erase(name);
        return true;
    }
    return false;
}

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

TemplateRef PuzzleEffectController::GetItemEffect(ItemState state) const {
    switch (state) {
        case ItemState::Item1: return skill1;
        case ItemState::Item2: return skill2;
        case ItemState::Item3: return skill3;
        case ItemState::Item4: return skill4;
        default: return {};
    }
}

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
