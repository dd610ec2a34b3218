#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Math.h"
#include "core/World.h"

namespace eng {

struct EngineOptions {
    bool headless = false;
    // -1 runs until quit.
    int frames = -1;
    // Written after the last frame when set.
    std::string screenshotPath;
    // A replay script (see ParseReplayScript).
    std::string inputScript;
    int windowWidth = 540, windowHeight = 960;
    std::string title = "Kao Puzzle";
    // The virtual display of a headless run (the screenshot's size).
    int headlessWidth = 1080, headlessHeight = 1920;
};

// One line of a replay script: `FRAME down X Y`, `FRAME move X Y`, `FRAME up X Y`,
// `FRAME key NAME` (pressed and released in that frame), `FRAME keydown NAME` and
// `FRAME keyup NAME` (held in between), `FRAME mousedown B X Y` and `FRAME mouseup B X Y` (B: 1
// the right button, 2 the middle one), `FRAME text STRING` (canvas units; the rest of the line
// is the string).
struct ReplayEvent {
    enum class Kind { Down, Move, Up, Key, Text, KeyDown, KeyUp, MouseDown, MouseUp };
    uint64_t frame = 0;
    Kind kind = Kind::Down;
    Vec2 position;
    std::string value;
    int button = 0;
};
// '#' starts a comment line; blank lines are skipped; a bad line is logged (with its number)
// and skipped. The events keep file order (a stable sort by frame).
std::vector<ReplayEvent> ParseReplayScript(const std::string& text);

// The app loop. One frame: input (SDL events or the replay script's events of this frame),
// EventSystem::Process, world.Step(), audio, frame hooks, then drawing and the wait for the next
// frame time (both skipped headless, which runs as fast as it can).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    const EngineOptions& options() const { return options_; }
    // One frame; false once quit was requested (the frame still ran).
    bool Step();
    // Steps until quit or options.frames, calling perFrame after each frame; then writes the
    // screenshot when one was asked for. Returns the process exit code.
    int Run(std::function<void()> perFrame = {});
    // Renders the current state with a software renderer at the display size and writes a PNG.
    bool SaveScreenshot(const std::string& pngPath);
    void RequestQuit();
    bool quitRequested() const { return quit_; }
    // Frames stepped so far.
    uint64_t frame() const { return frame_; }
    // Called every frame after the world's step (network polls).
    void AddFrameHook(std::function<void()> hook);
    static Engine* Current();

private:
    struct Platform;
    void PollPlatform();
    void FeedReplay();
    void Draw();

    EngineOptions options_;
    World world_;
    std::unique_ptr<Platform> platform_;
    std::vector<ReplayEvent> replay_;
    size_t replayNext_ = 0;
    std::vector<std::function<void()>> hooks_;
    uint64_t frame_ = 0;
    bool quit_ = false;
};

// The live tree: each object {name, active (in hierarchy), components:[type names], text (Text
// widgets only), pos:[x,y] (centre in canvas units), children:[...]}; objects being destroyed
// are left out.
nlohmann::ordered_json DumpObjects(World& world);

}  // namespace eng
