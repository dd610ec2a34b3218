/*
 * Drives the pictures on the story stage through handles to their sprite drawers, doing nothing
 * where a drawer is gone. Setters change a drawer at once, while Fade, Shake and MovePos are
 * routines that step once a frame and look up their object again after each wait. ADVCharacter
 * overrides the setters so that body and face change together, and its Init stops running routines
 * before a slot is reused. Both fades share FadeTint, which reaches the drawers only through the
 * function it is given.
 */
#include "story/stage/ADVObject.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Time.h"
#include "foundation/support/Config.h"
#include "platform/Resources.h"
#include "story/script/ADVReader.h"

namespace {

constexpr std::array<std::string_view, 2> kPictureFiles{".png", ""};

eng::Color Lerp(eng::Color a, eng::Color b, double t) {
    auto f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Only the top is held: Shake runs t past 1 on a leg's last frame, and without the limit the
// picture would overshoot its target. Callers here pass no negative t.
eng::Vec2 Lerp(eng::Vec2 a, eng::Vec2 b, double t) {
    auto f = static_cast<float>(std::min(t, 1.0));
    return a + (b - a) * f;
}

void AddAlpha(eng::SpriteRenderer* r, bool display) {
    if (r) r->color.a += display ? 1.f : -1.f;
}

}  // namespace

eng::SpritePtr ADVObject::LoadPicture(const std::string& folder, const std::string& name) {
    // Names come from scripts: one that is no plain name, or has no file, shows nothing.
    if (!ADVReader::IsUsableId(name) || !eng::ResolveResource(folder + name, kPictureFiles)) return nullptr;
    return eng::LoadSprite(folder + name);
}

eng::Color ADVObject::Tint() const {
    const eng::SpriteRenderer* r = spriteRenderer.Get();
    return r ? r->color : eng::Color::White();
}

void ADVObject::SetDisplay(bool display) { AddAlpha(spriteRenderer.Get(), display); }

void ADVObject::SetColor(eng::Color color) {
    if (auto* r = spriteRenderer.Get()) r->color = color;
}

void ADVObject::SetSorting(int num) {
    if (auto* r = spriteRenderer.Get()) r->sortingOrder = num;
}

// The tint is read once, at the call. Each frame then writes the whole colour, so a SetColor made
// during the fade is overwritten on the next step.
eng::Routine ADVObject::Fade(bool fade, float time) {
    eng::Handle<ADVObject> self = HandleAs<ADVObject>();
    return FadeTint(fade, time, Tint(), [self](eng::Color c) {
        if (ADVObject* o = self.Get()) o->SetColor(c);
    });
}

// `write` is taken by value because the routine keeps using it after the caller has returned.
eng::Routine ADVObject::FadeTint(bool fade, float time, eng::Color from, std::function<void(eng::Color)> write) {
    const eng::Color a{from.r, from.g, from.b, 0};
    const eng::Color b{from.r, from.g, from.b, 1};
    const double frames = static_cast<double>(time) * Config::FRAME_RATE;
    const double rate = frames > 0 ? 1.0 / frames : 0.0;
    double t = 0;
    double elapsed = 0;
    // Counted in whole frames, so time 1 is exactly 60 steps.
    for (int step = 1; t < 1; ++step) {
        // For time 0.5 there are 30 frames: step 1 gives t = 1/30 and step 30 exactly 1, which
        // ends the loop. Dividing the step count, not adding up `rate`, keeps rounding errors from
        // costing an extra frame.
        t = frames > 0 ? step / frames : 1.0;
        write(fade ? Lerp(a, b, t) : Lerp(b, a, t));
        elapsed += eng::kFrameSeconds;
        co_await eng::NextFrame();
    }
    std::ostringstream line;
    line << elapsed << " : " << t << " : " << rate;
    eng::Log::Info(line.str());
}

eng::Routine ADVObject::Shake(float force, float time) {
    eng::Object* o = &gameObject();
    eng::Handle<eng::Object> self = o->handle();
    const eng::Vec2 p0 = o->transform.position;
    if (!(time > 0)) {
        o->transform.position = p0;
        co_return;
    }
    const std::array<eng::Vec2, 3> targets{p0 + eng::Vec2{30 * force, 0}, p0 + eng::Vec2{-30 * force, 0}, p0};
    const double step = eng::kFrameSeconds / static_cast<double>(time);
    for (const eng::Vec2& target : targets) {
        if (!self) co_return;
        const eng::Vec2 from = self->transform.position;
        double t = 0;
        // With a step of 1/60, t runs 0.05, 0.2, 0.65, 2.0, so the leg takes four frames and the
        // last one lands on the target.
        while (t < 1) {
            // The whole sum is tripled, so a leg takes a few frames whatever the time.
            t = (t + step) * static_cast<double>(targets.size());
            if (!self) co_return;
            self->transform.position = Lerp(from, target, t);
            co_await eng::NextFrame();
        }
    }
}

void ADVCharacter::Init() {
    // Stopped first, or a fade still running would write its colour over the reset below.
    StopAllRoutines();
    for (eng::SpriteRenderer* r : {spriteRenderer.Get(), faceSpriteRenderer.Get()}) {
        if (!r) continue;
        r->sprite = nullptr;
        r->color = {1, 1, 1, 0};
        r->sortingOrder = 0;
    }
    charaName.clear();
}

// Init does not touch the position, so with a `pos` outside 0 to 2 the character stays where the
// slot last stood.
void ADVCharacter::Set(const std::string& name, int pos) {
    Init();
    charaName = name;
    SetImage(name);
    SetPos(pos);
}

void ADVCharacter::SetImage(const std::string& name) {
    if (auto* r = spriteRenderer.Get()) r->sprite = LoadPicture(kFolder, name);
}

void ADVCharacter::SetFaceImage(const std::string& name, float x, float y) {
    eng::SpriteRenderer* r = faceSpriteRenderer.Get();
    if (!r) return;
    r->sprite = LoadPicture(kFolder, name);
    // No depth here: the face is the body's child, so it draws after it at the same order.
    r->gameObject().transform.position = {x, y};
}

void ADVCharacter::SetPos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(vectors.size())) return;
    gameObject().transform.position = vectors[static_cast<size_t>(pos)];
}

eng::Routine ADVCharacter::MovePos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(vectors.size())) co_return;
    eng::Handle<eng::Object> self = gameObject().handle();
    const eng::Vec2 from = self->transform.position;
    const eng::Vec2 to = vectors[static_cast<size_t>(pos)];
    for (int step = 1; step <= kMoveFrames; ++step) {
        if (!self) co_return;
        // Measured from the fixed start point, so step 30 gives exactly 1 and ends on the target.
        self->transform.position = Lerp(from, to, static_cast<double>(step) / kMoveFrames);
        co_await eng::NextFrame();
    }
}

// Body and face keep separate alphas, each moved by 1 from its own value, unlike SetColor, which
// makes them equal.
void ADVCharacter::SetDisplay(bool display) {
    AddAlpha(spriteRenderer.Get(), display);
    AddAlpha(faceSpriteRenderer.Get(), display);
}

void ADVCharacter::SetColor(eng::Color color) {
    ADVObject::SetColor(color);
    if (auto* r = faceSpriteRenderer.Get()) r->color = color;
}

void ADVCharacter::SetSorting(int num) {
    ADVObject::SetSorting(num);
    if (auto* r = faceSpriteRenderer.Get()) r->sortingOrder = num;
}

eng::Routine ADVCharacter::Fade(bool fade, float time) {
    eng::Handle<ADVCharacter> self = HandleAs<ADVCharacter>();
    return FadeTint(fade, time, Tint(), [self](eng::Color c) {
        if (ADVCharacter* o = self.Get()) o->SetColor(c);
    });
}

void ADVBackGround::SetBG(const std::string& file) {
    if (auto* r = spriteRenderer.Get()) r->sprite = LoadPicture(kFolder, file);
}
