// The four item effects: the item's own picture swinging or sweeping over the board, and
// bursts of sparkles cut from the item pictures. Positions are under the effect root, in
// canvas units (y down); the controller places the root of each effect on its target.
#include <string>

#include "foundation/tables/Item.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/ItemBarTemplate.h"
#include "puzzle/screen/ItemEffectMotion.h"
#include "render/Particles.h"
#include "render/Sprite.h"
#include "ui/CanvasGroup.h"

namespace {

constexpr float kCell = PuzzleLayout::kBlockSize;
// From the board's middle line to the outer cells' centres.
constexpr float kHalfSpan = kCell * (Config::FIELD_WIDTH - 1) / 2;
// The pictures sweep from just outside the board to just outside its other side.
constexpr float kSweepFrom = kHalfSpan + kCell;

constexpr eng::Color kGold{1.f, 0.85f, 0.35f, 1};
constexpr eng::Color kJade{0.55f, 1.f, 0.75f, 1};
constexpr eng::Color kAmber{1.f, 0.78f, 0.45f, 1};
constexpr eng::Color kViolet{0.8f, 0.62f, 1.f, 1};
constexpr eng::Color kBlossom{1.f, 0.82f, 0.9f, 1};

// The white four-point sparkle in the corner of the item pictures, and one blossom of the
// loading ring: tinted, they are the effects' particles.
eng::SpritePtr Sparkle() {
    return eng::CutSprite(eng::LoadSprite("ItemImage/item_hammer"), {120, 14, 22, 22}, "item_sparkle");
}
eng::SpritePtr Blossom() { return eng::CutSprite(eng::LoadSprite("UI/loading_icon"), {60, 2, 40, 40}, "item_blossom"); }

struct BurstStyle {
    int burst;
    float speed;
    float lifetime;
    float size;
    float gravity;
    float radius;
    eng::Color color;
};

eng::ParticleSystem* Burst(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                           eng::SpritePtr sprite, const BurstStyle& style) {
    eng::Object* o = ShellUi::Node(world, parent, name, pos, {0, 0});
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    // The controller starts the particles once the effect is in place.
    ps->playOnAwake = false;
    ps->sprite = std::move(sprite);
    ps->burst = style.burst;
    ps->speed = style.speed;
    ps->lifetime = style.lifetime;
    ps->startSize = style.size;
    ps->endSize = style.size * 0.2f;
    ps->gravity = style.gravity;
    ps->radius = style.radius;
    ps->startColor = style.color;
    ps->endColor = {style.color.r, style.color.g, style.color.b, 0};
    ps->spin = 120;
    ps->drawInCanvasOrder = true;
    return ps;
}

ItemEffectMotion* MovingPicture(eng::World& world, eng::Object* parent, const std::string& name, ItemState item,
                                float size) {
    eng::Object* o = ShellUi::Node(world, parent, name, {0, 0}, {size, size});
    auto* picture = o->AddComponent<eng::Image>();
    picture->sprite = Item::GetItemSprite(static_cast<int>(item));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // Without its picture an image would draw a plain box.
    if (!picture->sprite) picture->SetEnabled(false);
    o->AddComponent<eng::CanvasGroup>()->alpha = 0;
    return o->AddComponent<ItemEffectMotion>();
}

eng::Object* Root(eng::World& world, eng::Object* parent, const char* name) {
    return ShellUi::Node(world, parent, name, {0, 0}, {0, 0});
}

eng::Object* HammerEffect(eng::World& world, eng::Object* parent) {
    eng::Object* root = Root(world, parent, "ItemEffect_Hammer");
    Burst(world, root, "Impact", {0, 0}, Sparkle(), {22, 700, 0.5f, 46, 600, 10, kGold});
    Burst(world, root, "Flash", {0, 0}, Sparkle(), {8, 260, 0.35f, 90, 0, 0, eng::Color::White()});
    // Swings down from the upper right onto the block.
    ItemEffectMotion* swing = MovingPicture(world, root, "Hammer", ItemState::Item1, 200);
    swing->fromPos = {95, -125};
    swing->toPos = {40, -55};
    swing->fromRotation = 70;
    swing->toRotation = -20;
    swing->moveFrames = 9;
    swing->fadeInFrames = 4;
    swing->holdFrames = 22;
    swing->fadeOutFrames = 12;
    return root;
}

// Sparkles on every cell of a line: `vertical` down a column, else along a row.
void LineSparkles(eng::World& world, eng::Object* root, bool vertical, eng::Color a, eng::Color b) {
    eng::SpritePtr sparkle = Sparkle();
    for (int i = 0; i < Config::FIELD_WIDTH; ++i) {
        float d = -kHalfSpan + kCell * static_cast<float>(i);
        eng::Vec2 pos = vertical ? eng::Vec2{0, d} : eng::Vec2{d, 0};
        Burst(world, root, "Line" + std::to_string(i), pos, sparkle, {7, 150, 0.8f, 64, -120, 40, i % 2 == 0 ? a : b});
    }
}

eng::Object* MagatamaEffect(eng::World& world, eng::Object* parent) {
    eng::Object* root = Root(world, parent, "ItemEffect_Magatama");
    LineSparkles(world, root, true, kJade, eng::Color::White());
    // Spins down the column, top to bottom.
    ItemEffectMotion* sweep = MovingPicture(world, root, "Magatama", ItemState::Item2, 170);
    sweep->fromPos = {0, -kSweepFrom};
    sweep->toPos = {0, kSweepFrom};
    sweep->toRotation = 540;
    sweep->moveFrames = 40;
    sweep->fadeInFrames = 6;
    sweep->holdFrames = 0;
    sweep->fadeOutFrames = 14;
    return root;
}

eng::Object* JyuzuEffect(eng::World& world, eng::Object* parent) {
    eng::Object* root = Root(world, parent, "ItemEffect_Jyuzu");
    LineSparkles(world, root, false, kAmber, kViolet);
    // Rolls along the row, left to right.
    ItemEffectMotion* sweep = MovingPicture(world, root, "Jyuzu", ItemState::Item3, 170);
    sweep->fromPos = {-kSweepFrom, 0};
    sweep->toPos = {kSweepFrom, 0};
    sweep->toRotation = 360;
    sweep->moveFrames = 34;
    sweep->fadeInFrames = 6;
    sweep->holdFrames = 0;
    sweep->fadeOutFrames = 10;
    return root;
}

eng::Object* OmamoriEffect(eng::World& world, eng::Object* parent) {
    // Its own place: the middle of the board.
    eng::Object* root = Root(world, parent, "ItemEffect_Omamori");
    Burst(world, root, "Petals", {0, 0}, Blossom(), {36, 460, 1.2f, 60, 160, 80, eng::Color::White()});
    Burst(world, root, "Sparkles", {0, 0}, Sparkle(), {26, 560, 0.8f, 52, 0, 40, kBlossom});
    ItemEffectMotion* pop = MovingPicture(world, root, "Omamori", ItemState::Item4, 260);
    pop->fromScale = {0.4f, 0.4f};
    pop->toScale = {1.15f, 1.15f};
    pop->moveFrames = 14;
    pop->fadeInFrames = 6;
    pop->holdFrames = 26;
    pop->fadeOutFrames = 14;
    return root;
}

}  // namespace

TemplateRef BuildItemEffect(ItemState state) {
    switch (state) {
        case ItemState::Item1: return TemplateRef(HammerEffect);
        case ItemState::Item2: return TemplateRef(MagatamaEffect);
        case ItemState::Item3: return TemplateRef(JyuzuEffect);
        case ItemState::Item4: return TemplateRef(OmamoriEffect);
        default: return {};
    }
}
