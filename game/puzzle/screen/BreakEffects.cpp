/*
 * Holds the looks of the puzzle's break, damage and combine effects as data and turns them into
 * particle systems on demand. Small factory functions such as Ring, Shards and Beam each return a
 * Part, one burst of one picture; Looks lists the parts of each effect under its name. Find wraps
 * an entry in a TemplateRef, and when that is run, Build creates a root object with one particle
 * system per part. The table is built once, at first use, and only read afterwards, which lets the
 * templates point into it.
 */
#include "puzzle/screen/BreakEffects.h"

#include <map>

#include "core/World.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"
#include "render/Sprite.h"

namespace {

constexpr float kCell = PuzzleLayout::kBlockSize;
// A beam runs this long each way from its block, so it crosses the board from any cell; the
// board's mask cuts it at the edges.
constexpr float kBeamLength = 2 * kCell * Config::FIELD_WIDTH;
// Over the board's blocks and cell states, under the HUD.
constexpr const char* kLayer = "Puzzle";
constexpr int kOrder = 5;
// The ring picture's bright band lies at this share of its size from the centre.
constexpr float kRingBand = 0.42f;

// The palette. Smoke and dust begin slightly transparent; the other colours begin opaque, and the
// parts fade them out over their life.
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kFire{1.f, 0.72f, 0.3f, 1};
constexpr eng::Color kEmber{1.f, 0.45f, 0.15f, 1};
constexpr eng::Color kSmoke{0.42f, 0.36f, 0.46f, 0.85f};
constexpr eng::Color kSpark{0.72f, 0.93f, 1.f, 1};
constexpr eng::Color kGold{1.f, 0.86f, 0.36f, 1};
constexpr eng::Color kViolet{0.86f, 0.72f, 1.f, 1};
constexpr eng::Color kPink{1.f, 0.55f, 0.68f, 1};
constexpr eng::Color kJelly{0.55f, 0.92f, 0.45f, 1};
constexpr eng::Color kHell{0.72f, 0.08f, 0.14f, 1};
constexpr eng::Color kWood{0.82f, 0.56f, 0.32f, 1};
constexpr eng::Color kDust{0.86f, 0.78f, 0.66f, 0.8f};
constexpr eng::Color kIce{0.74f, 0.92f, 1.f, 1};
constexpr eng::Color kStraw{0.93f, 0.8f, 0.5f, 1};
constexpr eng::Color kCream{1.f, 0.97f, 0.9f, 1};
constexpr eng::Color kPaper{1.f, 0.95f, 0.8f, 1};
constexpr eng::Color kBossRed{1.f, 0.45f, 0.45f, 1};

// Drops only the alpha, so a fading piece keeps its hue to the end instead of drifting towards
// another colour.
eng::Color Faded(eng::Color c) { return {c.r, c.g, c.b, 0}; }

// One piece of an effect: a burst of one picture.
struct Part {
    // Has no default, so each factory must name one. It is both the file looked up under "Effect/"
    // and the name of the child object. The factories use designated initialisers, which must
    // follow the order of these fields.
    const char* picture;
    int burst = 1;
    float lifetime = 0.4f;
    float speed = 0;
    float startSize = 40, endSize = 0;
    eng::Color color = kWhite;
    // The default fades white. A factory that sets its own colour has to set this as well, or its
    // pieces would turn white while they vanish.
    eng::Color endColor = Faded(kWhite);
    // In degrees, with 0 along a row and 90 along a column. With the full spread of 360 the pieces
    // fly all ways and the angle does not matter.
    float angle = -90, spread = 360;
    float gravity = 0, drag = 0, spin = 0;
    // Lengthens the picture as a multiple of its size; together with align this makes streaks that
    // point along their angle.
    float stretch = 1;
    bool align = false;
    float radius = 0;
    eng::Vec2 area;
    // Random variation of the size, as of the speed below. Parts that must show an exact reach or
    // width set it to 0.
    float sizeJitter = 0.3f;
    float speedJitter = 0.3f;
};

// The pieces, each scaled by `s`, the strength of what broke (1 a plain block).
Part Ring(float reach, eng::Color c, float lifetime = 0.35f) {
    // Opens from most of its reach to all of it, so the reach shows from the first frame.
    return {.picture = "fx_ring",
            .lifetime = lifetime,
            .startSize = reach * 0.7f / kRingBand,
            .endSize = reach / kRingBand,
            .color = c,
            .endColor = Faded(c),
            .sizeJitter = 0};
}

// A single still glow that swells as it fades: a size of 120 runs from 84 to 138. Size jitter is
// off so that equal effects flash equally large.
Part Flash(float size, eng::Color c, float lifetime = 0.22f) {
    return {.picture = "fx_glow",
            .lifetime = lifetime,
            .startSize = size * 0.7f,
            .endSize = size * 1.15f,
            .color = c,
            .endColor = Faded(c),
            .sizeJitter = 0};
}

// Tumbling splinters that fly out, slow down and fall. They shrink to 40 percent and disappear
// through the fading colour, not through their size.
Part Shards(int n, float speed, float size, eng::Color c) {
    return {.picture = "fx_shard",
            .burst = n,
            .lifetime = 0.55f,
            .speed = speed,
            .startSize = size,
            .endSize = size * 0.4f,
            .color = c,
            .endColor = Faded(c),
            .gravity = 1400,
            .drag = 1.6f,
            .spin = 720,
            .radius = 18,
            .sizeJitter = 0.4f};
}

// Thin streaks lying along their flight. Without gravity they keep to straight lines, and they
// shrink to nothing while drag slows them.
Part Sparks(int n, float speed, float size, eng::Color c, float stretch = 3.5f) {
    return {.picture = "fx_streak",
            .burst = n,
            .lifetime = 0.32f,
            .speed = speed,
            .startSize = size,
            .endSize = 0,
            .color = c,
            .endColor = Faded(c),
            .drag = 2.2f,
            .stretch = stretch,
            .align = true,
            .radius = 10};
}

// Nearly still twinkles, so where they start decides the look. Callers give either a radius, for a
// round cloud about the block, or an area, for a strip or a square, and leave the other at zero.
Part Glints(int n, float radius, eng::Vec2 area, float size, eng::Color c) {
    return {.picture = "fx_spark",
            .burst = n,
            .lifetime = 0.5f,
            .speed = 40,
            .startSize = size,
            .endSize = 0,
            .color = c,
            .endColor = Faded(c),
            .spin = 160,
            .radius = radius,
            .area = area,
            .sizeJitter = 0.45f};
}

// Puffs that grow while they fade, from 0.6 to 1.3 times the size: 90 becomes 54 to 117. The
// negative gravity pulls them the opposite way to falling shards, so they drift upward.
Part Smoke(int n, float speed, float size, eng::Color c) {
    return {.picture = "fx_smoke",
            .burst = n,
            .lifetime = 0.75f,
            .speed = speed,
            .startSize = size * 0.6f,
            .endSize = size * 1.3f,
            .color = c,
            .endColor = Faded(c),
            .gravity = -140,
            .drag = 2.6f,
            .spin = 70,
            .radius = 20,
            .sizeJitter = 0.35f};
}

// No radius is set, so the stars all start at the centre and burst from one point.
Part Stars(int n, float speed, float size, eng::Color c) {
    return {.picture = "fx_star",
            .burst = n,
            .lifetime = 0.6f,
            .speed = speed,
            .startSize = size,
            .endSize = size * 0.3f,
            .color = c,
            .endColor = Faded(c),
            .gravity = 500,
            .drag = 1.8f,
            .spin = 400,
            .sizeJitter = 0.35f};
}

// Heavy pieces by default. Light material passes a lower gravity: rope uses 900 and ofuda 300 in
// place of 1600. The spread of 300 leaves a gap on the side opposite the angle.
Part Chips(int n, float speed, float size, eng::Color c, float gravity = 1600) {
    return {.picture = "fx_chip",
            .burst = n,
            .lifetime = 0.6f,
            .speed = speed,
            .startSize = size,
            .endSize = size * 0.6f,
            .color = c,
            .endColor = Faded(c),
            .angle = -90,
            .spread = 300,
            .gravity = gravity,
            .drag = 1.2f,
            .spin = 600,
            .radius = 16,
            .sizeJitter = 0.4f};
}

// Gravity has no default because it decides the character of the motion; the amaryllis passes a
// negative value, so its petals float up.
Part Petals(int n, float speed, float size, eng::Color c, float gravity) {
    return {.picture = "fx_petal",
            .burst = n,
            .lifetime = 0.9f,
            .speed = speed,
            .startSize = size,
            .endSize = size * 0.7f,
            .color = c,
            .endColor = Faded(c),
            .gravity = gravity,
            .drag = 2.0f,
            .spin = 300,
            .radius = 20,
            .sizeJitter = 0.35f};
}

// Falls almost as hard as chips but has a narrower spread and no spin, which reads as liquid
// rather than debris.
Part Drops(int n, float speed, float size, eng::Color c) {
    return {.picture = "fx_drop",
            .burst = n,
            .lifetime = 0.55f,
            .speed = speed,
            .startSize = size,
            .endSize = size * 0.5f,
            .color = c,
            .endColor = Faded(c),
            .angle = -90,
            .spread = 240,
            .gravity = 1500,
            .drag = 1.0f,
            .radius = 14,
            .sizeJitter = 0.35f};
}

// A beam along the row (angle 0) or column (90) through the block, `cells` cells wide: the
// cells a rocket or a cross reaches.
Part Beam(float angle, float cells, eng::Color c, float lifetime = 0.38f) {
    // The streak's bright body is about a third of the picture's height.
    const float width = kCell * cells * 3.2f;
    // Speed stays at its default of 0, so the beam stands still and the angle merely turns it.
    // Dividing the length by the width cancels the width out again: a beam three cells wide and
    // one of 0.35 start equally long. Spread and jitter are 0 because the beam has to match the
    // cells that are hit.
    return {.picture = "fx_streak",
            .lifetime = lifetime,
            .startSize = width,
            .endSize = width * 0.7f,
            .color = c,
            .endColor = Faded(c),
            .angle = angle,
            .spread = 0,
            .stretch = kBeamLength / width,
            .align = true,
            .sizeJitter = 0,
            .speedJitter = 0};
}

// The rocket's head racing to the board's edge, one way.
Part Head(float angle, eng::Color c) {
    // At 2800 units a second for 0.4 seconds a head covers about 1120 units, with no drag to slow
    // it. Speed jitter is off so that heads sent opposite ways race equally fast.
    return {.picture = "fx_streak",
            .lifetime = 0.4f,
            .speed = 2800,
            .startSize = 70,
            .endSize = 40,
            .color = c,
            .endColor = Faded(c),
            .angle = angle,
            .spread = 0,
            .stretch = 3,
            .align = true,
            .sizeJitter = 0,
            .speedJitter = 0};
}

// Glints strewn along a row or column.
Part Trail(float angle, float cells, eng::Color c) {
    // The long side follows the line and the short side is half the width of the cells. Only an
    // angle of exactly 0 counts as a row; any other value is laid out as a column, so callers pass
    // 0 or 90.
    const eng::Vec2 area =
        angle == 0 ? eng::Vec2{kBeamLength, kCell * cells * 0.5f} : eng::Vec2{kCell * cells * 0.5f, kBeamLength};
    return Glints(26, 0, area, 34, c);
}

// A wide coloured beam with a thin white core that fades sooner, 0.3 against 0.38 seconds, plus
// two heads leaving in opposite directions. Parts are created in list order, so the order matters
// where they overlap.
std::vector<Part> Rocket(float angle) {
    return {Beam(angle, 1, kSpark),    Beam(angle, 0.35f, kWhite, 0.3f), Head(angle, kWhite),
            Head(angle + 180, kWhite), Trail(angle, 1, kSpark),          Flash(220, kSpark),
            Sparks(8, 900, 18, kWhite)};
}

// Filled by the first call and constant from then on. The map keeps its entries at fixed
// addresses, and Find depends on that. A new effect needs only an entry here to appear in both
// Names and Find.
const std::map<std::string, std::vector<Part>>& Looks() {
    static const std::map<std::string, std::vector<Part>> looks = [] {
        std::map<std::string, std::vector<Part>> m;
        // A plain block: its colour bursts into shards and sparks with a small ring.
        m["eff_break_normal"] = {Ring(70, kWhite), Flash(120, kWhite), Shards(7, 520, 30, kWhite),
                                 Sparks(6, 760, 16, kWhite)};
        // Angle 0 lays the beam, heads and trail along the row; the vertical rocket below is the
        // same set turned by 90 degrees.
        m["eff_break_rocket_h"] = Rocket(0);
        m["eff_break_rocket_v"] = Rocket(90);
        // The cross reaches its row and its column.
        m["eff_break_cross"] = {Beam(0, 1, kSpark),
                                Beam(90, 1, kSpark),
                                Beam(0, 0.35f, kWhite, 0.3f),
                                Beam(90, 0.35f, kWhite, 0.3f),
                                Head(0, kWhite),
                                Head(180, kWhite),
                                Head(90, kWhite),
                                Head(-90, kWhite),
                                Ring(150, kSpark),
                                Flash(280, kSpark)};
        // The bomb's ring opens to the edge of its 3 x 3 cells; the big bomb's to its 7 x 7.
        // The rings come last, over the smoke, so the reach reads.
        m["eff_break_bomb"] = {Flash(400, kFire),
                               Smoke(7, 300, 90, kSmoke),
                               Shards(8, 700, 34, kSmoke),
                               Sparks(16, 1100, 22, kFire),
                               Glints(8, kCell * 1.4f, {}, 40, kFire),
                               Ring(kCell * 1.6f, kFire, 0.4f),
                               Ring(kCell * 1.1f, kWhite, 0.25f)};
        // The edge of 7 x 7 cells lies 3.5 cells from the centre, so a reach of 3.6 ends the fire
        // ring just outside it. The white ring reaches 2.2 cells and is gone sooner, giving an
        // inner wave.
        m["eff_break_bigbomb"] = {Flash(900, kFire),
                                  Smoke(14, 650, 150, kSmoke),
                                  Shards(14, 1100, 40, kSmoke),
                                  Sparks(30, 1700, 28, kFire),
                                  Glints(18, kCell * 3.2f, {}, 50, kFire),
                                  Ring(kCell * 3.6f, kFire, 0.5f),
                                  Ring(kCell * 2.2f, kWhite, 0.35f)};
        // Three rows and three columns.
        m["eff_break_crossbomb"] = {Beam(0, 3, kFire),           Beam(90, 3, kFire),         Beam(0, 1, kWhite, 0.3f),
                                    Beam(90, 1, kWhite, 0.3f),   Flash(520, kFire),          Ring(kCell * 1.6f, kFire),
                                    Smoke(10, 420, 120, kSmoke), Sparks(24, 1400, 24, kFire)};
        // The whole board.
        m["eff_break_destroyer"] = {Flash(1500, kViolet, 0.4f),        Ring(kCell * 5, kViolet, 0.5f),
                                    Ring(kCell * 2.5f, kWhite, 0.35f), Glints(40, 0, {990, 990}, 60, kViolet),
                                    Stars(20, 1000, 44, kViolet),      Sparks(30, 1600, 26, kWhite)};
        // A mirror in its colour: a bright star burst (it reaches every block of that colour).
        m["eff_break_mirror"] = {Flash(300, kWhite), Ring(kCell * 1.4f, kWhite), Stars(12, 700, 36, kWhite),
                                 Sparks(16, 1200, 20, kWhite, 5), Glints(10, 160, {}, 44, kWhite)};
        m["eff_break_amaryllis"] = {Ring(90, kPink), Petals(14, 420, 34, kPink, -260), Glints(6, 60, {}, 32, kWhite)};
        m["eff_break_jelly"] = {Ring(80, kJelly), Drops(10, 520, 28, kJelly), Smoke(3, 120, 70, kJelly)};
        m["eff_break_hell"] = {Flash(460, kHell), Ring(kCell * 1.8f, kHell, 0.45f), Smoke(14, 420, 130, kHell),
                               Sparks(22, 1000, 20, kEmber), Glints(10, 200, {}, 40, kEmber)};
        m["eff_break_box"] = {Ring(70, kDust), Chips(10, 580, 34, kWood), Smoke(4, 180, 80, kDust)};
        // A hit that does not break the box: the same wood and dust in smaller numbers and without
        // the ring, so the two can be told apart.
        m["eff_damage_box"] = {Chips(4, 400, 28, kWood), Smoke(2, 120, 60, kDust)};
        // Balloons take their own colour from the block.
        m["eff_break_balloon"] = {Ring(110, kWhite, 0.25f), Shards(8, 620, 26, kWhite), Sparks(6, 700, 14, kWhite)};
        m["eff_break_boss"] = {Flash(650, kFire), Ring(kCell * 2.6f, kFire, 0.45f), Smoke(14, 520, 140, kSmoke),
                               Stars(16, 950, 46, kGold), Sparks(26, 1400, 26, kFire)};
        // Plain hits on a boss stay small and red; the large flash, smoke and gold stars are kept
        // for its defeat above.
        m["eff_damage_boss"] = {Ring(90, kBossRed, 0.25f), Stars(6, 420, 30, kBossRed), Sparks(6, 700, 16, kWhite)};
        // Cell states.
        m["eff_break_ice"] = {Ring(80, kIce), Shards(9, 580, 28, kIce), Glints(6, 50, {}, 34, kWhite)};
        // The lower gravity lets the straw hang longer than splintered wood.
        m["eff_break_rope"] = {Chips(7, 440, 26, kStraw, 900), Sparks(4, 500, 12, kStraw)};
        m["eff_break_mochi"] = {Smoke(6, 260, 74, kCream), Drops(6, 380, 22, kCream)};
        m["eff_break_ofuda"] = {Chips(8, 400, 30, kPaper, 300), Glints(5, 50, {}, 32, kGold)};
        // Keyed by the controller's own constant instead of a literal, so the name it asks for and
        // the name listed here stay the same.
        m[PuzzleEffectController::kCombineEffectName] = {Flash(340, kGold), Ring(kCell * 1.8f, kGold),
                                                         Stars(14, 760, 38, kGold), Glints(10, 120, {}, 40, kWhite)};
        return m;
    }();
    return looks;
}

// Makes one child per part, in list order, and copies the part's values across. The values are
// taken at this moment, so effects already built do not depend on the table.
eng::Object* Build(eng::World& world, eng::Object* parent, const std::string& name, const std::vector<Part>& parts) {
    eng::Object* root = world.CreateObject(name, parent);
    for (const Part& part : parts) {
        auto* ps = world.CreateObject(part.picture, root)->AddComponent<eng::ParticleSystem>();
        ps->sprite = eng::LoadSprite(std::string("Effect/") + part.picture);
        ps->burst = part.burst;
        ps->lifetime = part.lifetime;
        ps->speed = part.speed;
        ps->startSize = part.startSize;
        ps->endSize = part.endSize;
        ps->startColor = part.color;
        ps->endColor = part.endColor;
        ps->angle = part.angle;
        ps->spread = part.spread;
        ps->gravity = part.gravity;
        ps->drag = part.drag;
        ps->spin = part.spin;
        ps->stretch = part.stretch;
        ps->alignToDirection = part.align;
        ps->radius = part.radius;
        ps->area = part.area;
        ps->sizeJitter = part.sizeJitter;
        ps->speedJitter = part.speedJitter;
        // Shared by all parts, even rings and beams whose size and speed do not vary: their reach
        // is exact, but they do not all vanish at the same instant.
        ps->lifetimeJitter = 0.15f;
        ps->sortingLayer = kLayer;
        ps->sortingOrder = kOrder;
    }
    return root;
}

}  // namespace

namespace BreakEffects {

// Collected once from the table, in the map's alphabetical order. Each name listed here is one
// that Find knows.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, parts] : Looks()) n.push_back(name);
        return n;
    }();
    return names;
}

// An unknown name yields an empty TemplateRef, so the caller has to expect one that builds
// nothing.
TemplateRef Find(const std::string& name) {
    auto it = Looks().find(name);
    if (it == Looks().end()) return {};
    // Pointing at the parts avoids copying the list into the template. This holds because the
    // table is static and is not changed after it is filled; the name, in contrast, is copied
    // since the caller's string may not live as long.
    const std::vector<Part>* parts = &it->second;
    return TemplateRef(
        [name, parts](eng::World& world, eng::Object* parent) { return Build(world, parent, name, *parts); });
}

}  // namespace BreakEffects
