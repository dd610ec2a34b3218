/*
 * Simulates bursts of short-lived particles in fixed frame steps and hands them to a draw context.
 * Enabling only marks a burst as pending; the next Update runs Play, which emits it, and later
 * updates move, age and remove particles and start the further bursts of a loop. Positions stay
 * relative to the object until they are read, so live particles move and scale with it.
 */
#include "render/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Object.h"
#include "core/Time.h"
#include "platform/Random.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Uniform between value * (1 - fraction) and value * (1 + fraction): 400 with 0.3 gives 280 to
// 520. A fraction of zero or less takes no random number.
float Jitter(float value, float fraction) {
    if (fraction <= 0) return value;
    return value * CosmeticRng().RangeFloat(1 - fraction, 1 + fraction);
}

}  // namespace

void ParticleSystem::Play() {
    // Cleared first, or a Play called before the first update would burst again in that update.
    burstPending_ = false;
    emitting_ = true;
    framesSinceBurst_ = 0;
    Emit();
    // A one-shot counts as playing through its live particles alone, so isPlaying turns false when
    // the last one dies.
    if (!loop) emitting_ = false;
}

void ParticleSystem::Stop() { emitting_ = burstPending_ = false; }

void ParticleSystem::Clear() {
    Stop();
    particles_.clear();
}

bool ParticleSystem::isPlaying() const { return emitting_ || burstPending_ || !particles_.empty(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) burstPending_ = true;
}

// Like a disabled renderer, nothing lingers to pop up on the next enable.
void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Emit() {
    GameRandom& rng = CosmeticRng();
    for (int i = 0; i < burst; ++i) {
        Particle p;
        p.heading = angle + (spread > 0 ? rng.RangeFloat(-spread / 2, spread / 2) : 0);
        float a = p.heading * kDegToRad;
        Vec2 dir{std::cos(a), std::sin(a)};
        if (radius > 0) p.pos = dir * rng.RangeFloat(0, radius);
        if (area.x > 0) p.pos.x += rng.RangeFloat(-area.x / 2, area.x / 2);
        if (area.y > 0) p.pos.y += rng.RangeFloat(-area.y / 2, area.y / 2);
        p.velocity = dir * Jitter(speed, speedJitter);
        // The floor keeps Progress from dividing by zero when lifetime is 0.
        p.life = std::max(Jitter(lifetime, lifetimeJitter), 1e-3f);
        p.rotation = spin != 0 ? rng.RangeFloat(0, 360) : 0;
        p.sizeScale = Jitter(1, sizeJitter);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (burstPending_) {
        // The burst takes this whole update, so new particles are first seen unmoved at age 0.
        Play();
        return;
    }
    const auto dt = static_cast<float>(kFrameSeconds);
    // Clamped at 0 so that a very high drag stops a particle instead of reversing it.
    const float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1;
    for (Particle& p : particles_) {
        ++p.ageFrames;
        p.velocity = p.velocity * keep;
        p.velocity.y += gravity * dt;
        p.pos += p.velocity * dt;
        p.rotation += spin * dt;
    }
    // The tolerance lets a life of a whole number of frames end on that frame despite float
    // rounding.
    std::erase_if(particles_, [](const Particle& p) { return p.ageFrames * kFrameSeconds >= p.life - 1e-6; });
    // The frame counter comes last in the condition, so it advances only for a running loop with a
    // positive duration.
    if (emitting_ && loop && duration > 0 && ++framesSinceBurst_ * kFrameSeconds >= duration - 1e-6) {
        framesSinceBurst_ = 0;
        Emit();
    }
}

float ParticleSystem::Progress(const Particle& p) const {
    return std::clamp(static_cast<float>(p.ageFrames * kFrameSeconds) / p.life, 0.f, 1.f);
}

Vec2 ParticleSystem::WorldPos(const Particle& p) const {
    const Object& o = gameObject();
    // Only the position and scale of the object apply; its rotation does not turn the burst.
    return o.WorldPosition() + p.pos * o.WorldScale();
}

float ParticleSystem::Rotation(const Particle& p) const {
    if (!alignToDirection) return p.rotation;
    if (p.velocity.x == 0 && p.velocity.y == 0) return p.heading;
    return std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
}

void ParticleSystem::ForEachParticle(const std::function<void(Vec2, float, Color)>& fn) const {
    float scale = std::fabs(gameObject().WorldScale().x);
    for (const Particle& p : particles_) {
        float t = Progress(p);
        fn(WorldPos(p), Lerp(startSize, endSize, t) * p.sizeScale * scale, LerpColor(startColor, endColor, t));
    }
}

void ParticleSystem::Draw(DrawContext& context) const {
    float scale = std::fabs(gameObject().WorldScale().x);
    for (const Particle& p : particles_) {
        float t = Progress(p);
        float size = Lerp(startSize, endSize, t) * p.sizeScale * scale;
        if (size <= 0) continue;
        context.DrawSprite(sprite.get(), WorldPos(p), {size * stretch, size}, Rotation(p),
                           LerpColor(startColor, endColor, t));
    }
}

std::optional<Drawable::SortKey> ParticleSystem::DrawSorting() const {
    if (drawInCanvasOrder) return std::nullopt;
    return SortKey{sortingLayer, sortingOrder};
}

}  // namespace eng
