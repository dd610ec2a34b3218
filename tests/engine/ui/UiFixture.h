#pragma once
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

namespace eng::uitest {

// A world with one full-screen canvas, and taps fed the way the app loop feeds them.
struct UiWorld {
    World world;
    Object* canvas;

    UiWorld() {
        World::SetCurrent(&world);
        Input::Reset();
        EventSystem::Reset();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->transform.position = {540, 960};
        canvas->transform.size = {1080, 1920};
    }
    ~UiWorld() {
        Input::Reset();
        EventSystem::Reset();
        World::SetCurrent(nullptr);
    }

    // An Image of `size` centred at a canvas point (parent-relative when `parent` is given).
    Object* Box(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent ? parent : canvas);
        Vec2 base = parent ? Vec2{} : Vec2{540, 960};
        o->transform.position = centre - base;
        o->transform.size = size;
        o->AddComponent<Image>();
        return o;
    }

    void Frame() {
        Input::BeginFrame();
        EventSystem::Process(world);
        world.Step();
    }
    void Tap(Vec2 p) {
        Input::PointerDown(p);
        Frame();
        Input::PointerUp(p);
        Frame();
    }
};

// Collects warnings and errors while alive, and keeps standard error quiet.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Sink previous;
    LogCapture() {
        Log::SetQuiet(true);
        previous = Log::SetSink([this](LogLevel level, const std::string& t) {
            if (level != LogLevel::Info) lines.push_back(t);
        });
    }
    ~LogCapture() {
        Log::SetSink(previous);
        Log::SetQuiet(false);
    }
};

}  // namespace eng::uitest
