#pragma once
#include <functional>

#include "core/Object.h"
#include "core/World.h"
#include "input/Input.h"

// Steps a world the way the engine's loop does, for tests that play through the screens.
namespace frames {

// One frame each: the queued input becomes the frame's, pointer events reach their targets
// (unless `pointerEvents` is off), then the world's frame.
inline void Step(eng::World& world, int count = 1, bool pointerEvents = true) {
    for (int i = 0; i < count; ++i) {
        eng::Input::BeginFrame();
        if (pointerEvents) eng::EventSystem::Process(world);
        world.Step();
    }
}

// Steps until `done`; false when it had not come after `maxFrames`.
inline bool StepUntil(eng::World& world, const std::function<bool()>& done, int maxFrames, bool pointerEvents = true) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(world, 1, pointerEvents);
    }
    return done();
}

// A press and release on the object's centre, as a finger makes them, played in one frame.
inline void Tap(eng::World& world, const eng::Object& target) {
    const eng::Vec2 at = target.WorldPosition();
    eng::Input::PointerDown(at);
    eng::Input::PointerUp(at);
    Step(world);
}

}  // namespace frames
