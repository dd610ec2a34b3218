/*
 * Runs a particle system inside a small world and checks its particles by count, position, size,
 * colour and draw call. Each test builds a fixture, sets fields, calls Play and then steps whole
 * frames, with 30 frames making half a second. State is read back through ForEachParticle, or
 * through a draw context that stores calls instead of painting. Fields keep their values between
 * the phases of a test, so later phases clear the old particles and change just what they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/World.h"
#include "platform/Random.h"
#include "render/Drawable.h"
#include "render/Particles.h"

using namespace eng;

namespace {

// Stands in for the real renderer: it keeps the geometry and colour of each call in drawing order
// and drops the sprite and the last flag. Calls pile up across draws, so a test clears them before
// drawing again.
struct Recorder : DrawContext {
    struct Call {
        Vec2 centre;
        Vec2 size;
        Color color;
        float rotation = 0;
    };
    std::vector<Call> calls;
    void DrawSprite(const Sprite*, Vec2 centre, Vec2 size, float rotation, Color color, bool) override {
        calls.push_back({centre, size, color, rotation});
    }
    float groupAlpha() const override { return 1; }
};

struct Effect {
    // Must stay declared before object, whose initializer creates its object in this world.
    World world;
    Object* object = world.CreateObject("effect");
    ParticleSystem* ps = nullptr;
    explicit Effect(bool playOnAwake = false) {
        CosmeticRng().Seed(7);
        object->transform.position = {300, 400};
        // The component is added while the object is inactive, so playOnAwake and the zero jitters
        // are in place before activation can start the effect. Zero jitter is what lets tests
        // expect exact frames and distances.
        object->SetActive(false);
        ps = object->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->lifetimeJitter = 0;
        ps->speedJitter = 0;
        object->SetActive(true);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
};

TEST(Engine_Particles, BurstLivesForItsLifetime) {
    Effect e;
    e.ps->burst = 12;
    e.ps->lifetime = 0.5f;
    EXPECT_FALSE(e.ps->isPlaying());
    e.ps->Play();
    EXPECT_TRUE(e.ps->isPlaying());
    EXPECT_EQ(e.ps->particleCount(), 12u);
    e.Step(29);
    EXPECT_EQ(e.ps->particleCount(), 12u);
    e.Step(1);
    EXPECT_EQ(e.ps->particleCount(), 0u) << "half a second is 30 frames";
    EXPECT_FALSE(e.ps->isPlaying()) << "an effect's owner destroys it once it stops";

    // With jitter each particle lives 0.8..1.2 of the lifetime.
    e.ps->lifetimeJitter = 0.2f;
    e.ps->Play();
    // The shortest life is 0.5 * 0.8 = 0.4 s, or 24 frames, so all 12 are still there after 23.
    // The longest is 0.6 s, or 36 frames, which is 23 + 13.
    e.Step(23);
    EXPECT_EQ(e.ps->particleCount(), 12u);
    e.Step(13);
    EXPECT_FALSE(e.ps->isPlaying());
}

TEST(Engine_Particles, ParticlesFlyShrinkAndFade) {
    Effect e;
    e.ps->burst = 8;
    e.ps->lifetime = 1;
    e.ps->speed = 120;
    e.ps->startSize = 40;
    e.ps->endSize = 0;
    e.ps->startColor = {1, 0.5f, 0, 1};
    e.ps->endColor = {1, 0.5f, 0, 0};
    e.ps->Play();
    e.Step(30);
    // Counts callback runs, since the checks inside the lambda would pass unnoticed if it were
    // never called.
    int seen = 0;
    e.ps->ForEachParticle([&](Vec2 pos, float size, Color c) {
        ++seen;
        EXPECT_NEAR((pos - Vec2{300, 400}).Length(), 60, 0.01) << "120 units a second for half a second";
        EXPECT_NEAR(size, 20, 0.01);
        EXPECT_NEAR(c.a, 0.5f, 0.001);
        EXPECT_FLOAT_EQ(c.g, 0.5f);
    });
    EXPECT_EQ(seen, 8);

    // Straight up, then gravity pulls it back: after one second it is back where it started.
    e.ps->Clear();
    e.ps->burst = 1;
    e.ps->spread = 0;
    // Y grows downwards, so -90 degrees is up. After half a second the rise is 300 * 0.5 - 600 *
    // 0.25 / 2 = 75. Frame-by-frame integration can miss the exact curve by about 2.5 units there
    // and 5 at one second, hence the tolerances of 3 and 6.
    e.ps->angle = -90;
    e.ps->speed = 300;
    e.ps->gravity = 600;
    e.ps->lifetime = 2;
    e.ps->Play();
    e.Step(30);
    e.ps->ForEachParticle([](Vec2 pos, float, Color) { EXPECT_NEAR(pos.y, 400 - 75, 3) << "the top of its arc"; });
    e.Step(30);
    e.ps->ForEachParticle([](Vec2 pos, float, Color) {
        EXPECT_NEAR(pos.x, 300, 0.01);
        EXPECT_NEAR(pos.y, 400, 6);
    });
}

TEST(Engine_Particles, EffectsStartOnTheirOwnAndLoopUntilStopped) {
    Effect e(true);
    EXPECT_TRUE(e.ps->isPlaying()) << "an effect template plays as soon as it is made";
    // Playing but still empty: the first burst waits for a step, which leaves time to set burst
    // after activation.
    EXPECT_EQ(e.ps->particleCount(), 0u);
    e.ps->burst = 4;
    e.Step(1);
    EXPECT_EQ(e.ps->particleCount(), 4u) << "the burst uses the fields its builder set after adding it";
    e.object->SetActive(false);
    EXPECT_EQ(e.ps->particleCount(), 0u);
    EXPECT_FALSE(e.ps->isPlaying());

    // Keeps reactivation from starting the effect before the loop fields below are set.
    e.ps->playOnAwake = false;
    e.object->SetActive(true);
    e.ps->loop = true;
    e.ps->duration = 0.25f;
    e.ps->lifetime = 0.4f;
    e.ps->burst = 3;
    e.ps->Play();
    // 15 frames are 0.25 s, one duration. The first 3 particles live 24 frames, so both bursts are
    // counted.
    e.Step(15);
    EXPECT_EQ(e.ps->particleCount(), 6u) << "a second burst after a quarter second";
    e.Step(60);
    EXPECT_TRUE(e.ps->isPlaying());
    e.ps->Stop();
    e.Step(24);
    EXPECT_FALSE(e.ps->isPlaying()) << "stopped: the last particles finish, no new ones";
}

TEST(Engine_Particles, DrawsEveryLiveParticleThroughTheHook) {
    Effect e;
    e.ps->burst = 5;
    e.ps->sortingLayer = "Puzzle";
    e.ps->sortingOrder = 3;
    e.ps->Play();
    Recorder r;
    const Drawable& d = *e.ps;
    // Drawn without a step, so the particles are still at the emitter with their starting size.
    d.Draw(r);
    ASSERT_EQ(r.calls.size(), 5u);
    EXPECT_EQ(r.calls[0].centre, (Vec2{300, 400}));
    EXPECT_EQ(r.calls[0].size, (Vec2{40, 40}));
    auto key = d.DrawSorting();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->layer, "Puzzle");
    EXPECT_EQ(key->order, 3);
    e.ps->drawInCanvasOrder = true;
    EXPECT_FALSE(d.DrawSorting()) << "drawn at its place in the canvas";

    e.ps->startSize = e.ps->endSize = 0;
    r.calls.clear();
    d.Draw(r);
    EXPECT_TRUE(r.calls.empty()) << "nothing to draw for zero-size particles";
}

// The shapes a break effect needs: sparks along a whole row, streaks turned to their flight,
// shards that burst out and slow down, sizes that vary.
TEST(Engine_Particles, AreasStreaksDragAndSizeJitter) {
    Effect e;
    e.ps->burst = 40;
    e.ps->speed = 0;
    e.ps->area = {990, 0};
    e.ps->Play();
    // Start outside any reachable position, so the first particle replaces both.
    float left = 1e9f, right = -1e9f;
    e.ps->ForEachParticle([&](Vec2 pos, float, Color) {
        EXPECT_FLOAT_EQ(pos.y, 400);
        left = std::min(left, pos.x);
        right = std::max(right, pos.x);
    });
    EXPECT_GE(left, 300 - 495.f);
    EXPECT_LE(right, 300 + 495.f);
    EXPECT_GT(right - left, 700) << "spread over the row, not bunched at the centre";

    // Streaks: four times longer than wide, turned to their flight; still ones keep their heading.
    e.ps->Clear();
    e.ps->area = {};
    e.ps->burst = 1;
    e.ps->spread = 0;
    e.ps->angle = 90;
    e.ps->speed = 100;
    e.ps->stretch = 4;
    e.ps->alignToDirection = true;
    e.ps->Play();
    Recorder r;
    e.ps->Draw(r);
    ASSERT_EQ(r.calls.size(), 1u);
    // Stretch lengthens the x side, 40 * 4 = 160, and rotation then turns that side to the flight.
    EXPECT_EQ(r.calls[0].size, (Vec2{160, 40}));
    EXPECT_NEAR(r.calls[0].rotation, 90, 1e-3);
    e.ps->Clear();
    e.ps->speed = 0;
    e.ps->angle = 180;
    e.ps->Play();
    r.calls.clear();
    e.ps->Draw(r);
    EXPECT_NEAR(r.calls[0].rotation, 180, 1e-3);

    // Drag: half a second at 600 units a second covers 300 without it, clearly less with it.
    auto travelled = [&](float drag) {
        e.ps->Clear();
        e.ps->drag = drag;
        e.ps->speed = 600;
        e.ps->Play();
        e.Step(30);
        float d = 0;
        e.ps->ForEachParticle([&](Vec2 pos, float, Color) { d = (pos - Vec2{300, 400}).Length(); });
        return d;
    };
    EXPECT_NEAR(travelled(0), 300, 0.5);
    EXPECT_LT(travelled(2), 220);

    // Sizes vary by the jitter, each way.
    e.ps->Clear();
    e.ps->drag = 0;
    e.ps->burst = 50;
    // Equal ends take age out of the size, leaving jitter alone: 40 * 0.5 = 20 up to 40 * 1.5 =
    // 60.
    e.ps->startSize = e.ps->endSize = 40;
    e.ps->sizeJitter = 0.5f;
    e.ps->Play();
    float smallest = 1e9f, largest = 0;
    e.ps->ForEachParticle([&](Vec2, float size, Color) {
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    });
    EXPECT_GE(smallest, 20 - 1e-3f);
    EXPECT_LE(largest, 60 + 1e-3f);
    EXPECT_GT(largest - smallest, 15);
}

}  // namespace
