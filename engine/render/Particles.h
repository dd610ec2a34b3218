#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "render/Drawable.h"
#include "render/Sprite.h"

namespace eng {

// Burst particles (block breaks, item effects): `burst` particles leave the object's centre at
// once, fly out, fall with gravity, shrink and fade from the start to the end values, and die
// after their lifetime. Randomness comes from CosmeticRng(), so effects never shift a replay.
class ParticleSystem : public Component, public Drawable {
public:
    // Null draws small solid squares.
    SpritePtr sprite;
    int burst = 12;
    // Seconds.
    float lifetime = 0.6f;
    // Canvas units per second.
    float speed = 400;
    Color startColor = Color::White();
    Color endColor = Color{1, 1, 1, 0};
    float startSize = 40, endSize = 0;
    // Canvas units per second squared, downwards.
    float gravity = 0;

    // Emission direction in degrees (0 = right, 90 = down, -90 = up) and the spread around it;
    // 360 sends particles every way.
    float angle = -90;
    float spread = 360;
    // Fractions of variation, each way.
    float speedJitter = 0.3f;
    float lifetimeJitter = 0.2f;
    float sizeJitter = 0;
    // Particles start anywhere within this distance of the centre, and anywhere in a box of
    // this size around it (a row, a column, an area of cells).
    float radius = 0;
    Vec2 area;
    // Share of its speed a particle loses each second (shards that burst out and slow down).
    float drag = 0;
    // Degrees per second; each particle starts at a random angle when set.
    float spin = 0;
    // Each particle is drawn this many times longer than wide along its direction (streaks,
    // beams); with alignToDirection it turns to where it flies (its emission angle when still).
    float stretch = 1;
    bool alignToDirection = false;
    // Loops re-burst every `duration` seconds until Stop.
    bool loop = false;
    float duration = 1;
    // Plays when the object becomes active (effect templates start on their own). It counts as
    // playing at once; the burst leaves at the next update, so a template's builder can still
    // set the fields after adding the component.
    bool playOnAwake = true;

    // Sorted like a SpriteRenderer; with drawInCanvasOrder it draws at its place in the canvas.
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool drawInCanvasOrder = false;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    // Emitting, or particles still alive.
    bool isPlaying() const;
    size_t particleCount() const { return particles_.size(); }

    // Every live particle: centre in canvas units, size, colour (before group alpha).
    void ForEachParticle(const std::function<void(Vec2 pos, float size, Color c)>& fn) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& context) const override;
    std::optional<SortKey> DrawSorting() const override;

private:
    struct Particle {
        // Relative to the emitter, before its world scale: the burst follows the object.
        Vec2 pos;
        Vec2 velocity;
        // Counted in frames, so that lifetimes end on exact frames.
        int ageFrames = 0;
        float life = 1;
        float rotation = 0;
        float sizeScale = 1;
        // Emission direction in degrees.
        float heading = 0;
    };
    float Rotation(const Particle& p) const;
    void Emit();
    float Progress(const Particle& p) const;
    Vec2 WorldPos(const Particle& p) const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstPending_ = false;
    int framesSinceBurst_ = 0;
};

}  // namespace eng
