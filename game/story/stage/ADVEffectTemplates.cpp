/*
 * Describes the story effects as a table of particle bursts and registers a builder for each.
 * Registration puts every style in the template registry under its full path and in the catalogue
 * under its short name, which is where ADVEffectController::Load finds it. When a template is
 * built, BuildEffect makes one object for the effect and, under it, one child with a particle
 * system for each burst.
 */
#include <string>
#include <vector>

#include "core/World.h"
#include "render/Particles.h"
#include "render/Sprite.h"
#include "story/stage/ADVEffectController.h"

namespace {

// Must equal the controller's default resourcePath, or Load finds none of these effects.
constexpr const char* kFolder = "Effect/ADV/";
// Above the characters (0), below the text window's canvas.
constexpr int kEffectOrder = 100;

// One burst of one kind of particle.
struct Burst {
    // The table fills these fields by position, so their order is part of its format. With a null
    // sprite, as in the confetti, the particle system's own sprite setting is left alone.
    const char* sprite;
    eng::Vec2 offset;
    int count;
    float speed;
    // Has to stay under the controller's 10 s life, or the effect can be destroyed with particles
    // still showing; the longest here is 4.5.
    float lifetime;
    float startSize, endSize;
    float gravity;
    // Positions have y down, so -90 sends particles up (hearts) and 90 down (petals); a spread of
    // 360 covers every direction.
    float angle, spread;
    float radius;
    float spin;
    eng::Color color;
};

struct Style {
    const char* name;
    std::vector<Burst> bursts;
};

constexpr eng::Color kWhite{1, 1, 1, 1};

const std::vector<Style>& Styles() {
    static const std::vector<Style> styles = {
        // A twinkle of gold stars: joy, an idea, a wish.
        {"eff_sparkle", {{"spark_star", {0, 0}, 14, 380, 0.9f, 60, 0, 160, -90, 360, 30, 200, kWhite}}},
        // Hearts drifting up.
        {"eff_hearts", {{"heart", {0, 0}, 8, 170, 1.6f, 72, 40, -70, -90, 80, 40, 0, kWhite}}},
        // Three shells opening at once over the stage.
        {"eff_firework",
         {{"dot", {-230, -40}, 46, 640, 1.3f, 30, 6, 240, -90, 360, 0, 0, eng::Color::Rgb(0xff6a5a)},
          {"dot", {10, -200}, 52, 700, 1.4f, 32, 6, 240, -90, 360, 0, 0, eng::Color::Rgb(0xffd23f)},
          {"dot", {240, -20}, 46, 620, 1.3f, 30, 6, 240, -90, 360, 0, 0, eng::Color::Rgb(0x7ac8ff)}}},
        // Cherry petals falling across the screen (place it near the top).
        {"eff_petals", {{"petal", {0, 0}, 26, 120, 4.5f, 46, 40, 40, 90, 50, 480, 140, kWhite}}},
        // Pale fox fires rising slowly.
        {"eff_foxfire", {{"foxfire", {0, 0}, 10, 70, 3.5f, 80, 24, -30, -90, 50, 320, 0, kWhite}}},
        // Paper confetti for the finale.
        {"eff_confetti",
         {{nullptr, {-200, 0}, 30, 260, 4.0f, 22, 18, 220, -90, 120, 200, 320, eng::Color::Rgb(0xe8506a)},
          {nullptr, {0, 0}, 30, 280, 4.0f, 22, 18, 220, -90, 120, 200, 320, eng::Color::Rgb(0xffd23f)},
          {nullptr, {200, 0}, 30, 260, 4.0f, 22, 18, 220, -90, 120, 200, 320, eng::Color::Rgb(0x4cc3a8)}}},
    };
    return styles;
}

eng::Object* BuildEffect(eng::World& world, eng::Object* parent, const Style& style) {
    eng::Object* fx = world.CreateObject(style.name, parent);
    for (const Burst& b : style.bursts) {
        eng::Object* part = world.CreateObject("Burst", fx);
        part->transform.position = b.offset;
        auto* ps = part->AddComponent<eng::ParticleSystem>();
        if (b.sprite) ps->sprite = eng::LoadSprite(std::string(kFolder) + b.sprite);
        ps->burst = b.count;
        ps->speed = b.speed;
        ps->lifetime = b.lifetime;
        ps->startSize = b.startSize;
        ps->endSize = b.endSize;
        ps->gravity = b.gravity;
        ps->angle = b.angle;
        ps->spread = b.spread;
        ps->radius = b.radius;
        ps->spin = b.spin;
        ps->startColor = b.color;
        // Same colour at alpha 0, so particles fade out without shifting in hue.
        ps->endColor = {b.color.r, b.color.g, b.color.b, 0};
        ps->sortingOrder = kEffectOrder;
    }
    return fx;
}

}  // namespace

void RegisterADVEffects() {
    // Emptied first, so that registering again does not list each effect twice.
    ADVEffectCatalog::Clear(kFolder);
    for (const Style& style : Styles()) {
        const std::string name = std::string(kFolder) + style.name;
        // The style is captured by reference, which holds because Styles() returns a static table.
        eng::Templates::Register(
            name, [&style](eng::World& world, eng::Object* parent) { return BuildEffect(world, parent, style); });
        ADVEffectCatalog::Add(kFolder, style.name, TemplateRef(name));
    }
}
