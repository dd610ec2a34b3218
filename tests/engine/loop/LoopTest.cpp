/*
 * Checks the main loop and what surrounds it: replay scripts, quitting, the object dump, frame
 * pacing and window events. A replay script becomes a list of events ordered by frame, which the
 * Engine plays on the matching frames. Run repeats frames until a frame count or a quit request
 * ends it, while Step runs one and tells whether to go on. The pacer is given made-up clock times,
 * so its test never has to sleep.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "input/Input.h"
#include "loop/Engine.h"
#include "loop/FramePacer.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace eng;

namespace {

using eng::uitest::LogCapture;

TEST(Engine_Loop, ReplayScriptKeepsGoodLinesAndSkipsBadOnes) {
    LogCapture log;
    auto events = ParseReplayScript(
        "# a tap on the start button\n"
        "\n"
        "3 down 540 1200\n"
        "  3 up 540.5 1200\r\n"
        "1 key Escape\n"
        "2 text hello  world\n"
        "4 move 10\n"   // missing Y
        "x down 1 2\n"  // no frame number
        "5 jump 1 2\n"  // unknown event
        "6 up 1 2 3\n"  // extra number
        "7 key\n"       // no key name
        "8 move -20 30\n");
    // Events come out by frame number, not by place in the file: key on 1, text on 2, down and up
    // on 3, move on 8.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 1u);
    EXPECT_EQ(events[0].kind, ReplayEvent::Kind::Key);
    EXPECT_EQ(events[0].value, "Escape");
    EXPECT_EQ(events[1].kind, ReplayEvent::Kind::Text);
    // Text is the rest of the line as it stands, so the double space survives.
    EXPECT_EQ(events[1].value, "hello  world");
    EXPECT_EQ(events[2].kind, ReplayEvent::Kind::Down);
    EXPECT_EQ(events[3].kind, ReplayEvent::Kind::Up);  // same frame: file order kept
    EXPECT_EQ(events[3].position, (Vec2{540.5f, 1200}));
    EXPECT_EQ(events[4].position, (Vec2{-20, 30}));
    // One message for each bad line; the comment and the blank line are skipped without any.
    ASSERT_EQ(log.lines.size(), 5u);
    // Comment and blank lines count towards the number, so it matches what an editor shows.
    EXPECT_NE(log.lines[0].find("line 7"), std::string::npos);
    EXPECT_NE(log.lines[2].find("jump"), std::string::npos);
}

TEST(Engine_Loop, ReplayScriptHoldsKeysAndOtherMouseButtons) {
    LogCapture log;
    auto events = ParseReplayScript(
        "1 keydown Left Shift\n"
        "2 keyup Left Shift\n"
        "3 mousedown 1 10 20\n"
        "4 mouseup 2 10 20\n"
        "5 mousedown 3 10 20\n"  // no such button
        "6 keyup\n");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, ReplayEvent::Kind::KeyDown);
    // A key name may contain spaces, so the value runs to the end of the line.
    EXPECT_EQ(events[0].value, "Left Shift");
    EXPECT_EQ(events[1].kind, ReplayEvent::Kind::KeyUp);
    EXPECT_EQ(events[2].kind, ReplayEvent::Kind::MouseDown);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[2].position, (Vec2{10, 20}));
    EXPECT_EQ(events[3].kind, ReplayEvent::Kind::MouseUp);
    EXPECT_EQ(events[3].button, 2);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Engine_Loop, ReplayedTapsClickOnTheirFrame) {
    // The process id in the name keeps test processes running side by side from sharing the file.
    auto script =
        std::filesystem::temp_directory_path() / ("engine_loop_replay_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the Engine is built.
    std::ofstream(script) << "2 down 540 960\n3 up 540 960\n";
    EngineOptions opt;
    opt.headless = true;
    // Run stops by itself after five frames, two more than the script needs.
    opt.frames = 5;
    opt.inputScript = script.string();
    Engine engine(opt);
    Object* canvas = engine.world().CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    Object* b = engine.world().CreateObject("button", canvas);
    b->transform.position = {540, 960};
    b->transform.size = {300, 300};
    b->AddComponent<Image>();
    std::vector<uint64_t> clicks;
    b->AddComponent<Button>()->onClick.AddListener([&] { clicks.push_back(engine.frame()); });
    int perFrame = 0, hooks = 0;
    engine.AddFrameHook([&] { ++hooks; });
    EXPECT_EQ(engine.Run([&] { ++perFrame; }), 0);
    // The click belongs to the frame of the up event, not to the down on frame 2.
    EXPECT_EQ(clicks, std::vector<uint64_t>{3});
    EXPECT_EQ(perFrame, 5);
    EXPECT_EQ(hooks, 5);
    EXPECT_EQ(engine.frame(), 5u);
    std::filesystem::remove(script);
}

TEST(Engine_Loop, QuitEndsTheRunAndTellsTheWorld) {
    struct QuitWatcher : Component {
        // Points at a counter owned by the test, which must still exist when the world is told to
        // quit.
        int* quits;
        explicit QuitWatcher(int* q) : quits(q) {}
        void OnApplicationQuit() override { ++*quits; }
    };
    EngineOptions opt;
    opt.headless = true;
    Engine engine(opt);
    EXPECT_EQ(Engine::Current(), &engine);
    int quits = 0;
    engine.world().CreateObject("w")->AddComponent<QuitWatcher>(&quits);
    engine.Run([&] {
        if (engine.frame() == 4) engine.RequestQuit();
    });
    // The request came from inside frame 4, and no fifth frame is started after it.
    EXPECT_EQ(engine.frame(), 4u);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(engine.Step());
}

TEST(Engine_Loop, DumpObjectsShowsTheLiveTree) {
    World world;
    Object* root = world.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    root->transform.position = {540, 960};
    Object* label = world.CreateObject("Label", root);
    label->transform.position = {10.04f, -20};
    label->AddComponent<Text>()->text = "スコア";
    Object* off = world.CreateObject("Hidden", root);
    off->SetActive(false);
    // Destroyed before the dump, so it must not appear: the root ends up with two children, and
    // the inactive one is still listed.
    world.Destroy(world.CreateObject("Gone", root));

    auto j = DumpObjects(world);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 1u);
    const auto& c = j[0];
    EXPECT_EQ(c["name"], "Canvas");
    EXPECT_EQ(c["active"], true);
    EXPECT_EQ(c["components"], nlohmann::ordered_json::array({"Canvas"}));
    EXPECT_FALSE(c.contains("text"));
    ASSERT_EQ(c["children"].size(), 2u);
    const auto& l = c["children"][0];
    EXPECT_EQ(l["text"], "スコア");
    // The position is in world space and rounded: 540 + 10.04 gives 550.0, and 960 - 20 gives
    // 940.0.
    EXPECT_EQ(l["pos"], nlohmann::ordered_json::array({550.0, 940.0}));
    EXPECT_EQ(c["children"][1]["active"], false);
    // The keys come in one documented order.
    std::vector<std::string> keys;
    // ordered_json keeps keys in the order they were written, so this loop sees the real output
    // order. The label has no children, yet the key is there.
    for (auto& [k, v] : l.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "components", "text", "pos", "children"}));
}

// The pacer is told when each frame was presented and answers until when to sleep.
TEST(Engine_Loop, FramePacerSleepsToTheNextFrameTimeOrLetsVsyncPace) {
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    using Clock = FramePacer::Clock;
    const Clock::duration frame = FramePacer::kFrame;
    // Starts well away from the clock's zero, so that the first frame is not mistaken for one that
    // follows a frame at time zero.
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    struct Case {
        const char* what;
        bool vsyncPaces;
        // Presents, as times after the previous wake-up.
        std::vector<Clock::duration> work;
        // The expected wake-ups, as times after the previous wake-up (0: no wait).
        std::vector<Clock::duration> wait;
        // Frames left as they were shown (an unchanged picture is not presented again).
        std::vector<size_t> kept = {};
    };
    // In each case work and wait must have the same length, as one index reads both. The first
    // wait is 0 because no earlier frame sets a due time. After a late frame of 25 ms the next is
    // due a full frame after that wake-up, so lost time is not made up by shorter frames.
    const Case cases[] = {
        {"no vsync: every frame is held to its frame time, from the due time",
         false,
         {milliseconds(2), milliseconds(3), microseconds(16600)},
         {milliseconds(0), frame, frame}},
        {"a late frame shows at once and is not caught up",
         false,
         {milliseconds(1), milliseconds(25), milliseconds(1)},
         {milliseconds(0), milliseconds(25), frame}},
        {"a stall of many frames starts over",
         false,
         {milliseconds(1), milliseconds(500), milliseconds(2)},
         {milliseconds(0), milliseconds(500), frame}},
        {"vsync at the game's rate: the present's own wait paces",
         true,
         {milliseconds(1), frame, microseconds(16900), microseconds(16400)},
         {milliseconds(0), frame, microseconds(16900), microseconds(16400)}},
        {"vsync that did not wait: sleeping paces",
         true,
         {milliseconds(1), microseconds(300), microseconds(200)},
         {milliseconds(0), frame, frame}},
        {"vsync, frames not presented: sleeping paces them",
         true,
         {milliseconds(1), microseconds(300), microseconds(9000), frame},
         {milliseconds(0), frame, frame, frame},
         {1, 2}},
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        pacer.SetVsyncPaces(c.vsyncPaces);
        Clock::time_point at = t0;
        for (size_t i = 0; i < c.work.size(); ++i) {
            Clock::time_point presented = at + c.work[i];
            bool kept = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
            // The second argument says whether a picture was really presented. When it was not,
            // vsync had nothing to wait on, so the pacer must sleep even if vsync normally paces.
            Clock::time_point wake = pacer.Presented(presented, !kept);
            EXPECT_GE(wake, presented) << c.what << ", frame " << i;
            // The larger of the two is expected: a present at 25 ms with a due time of one frame
            // wakes at 25 ms, and one at 3 ms waits for the full frame.
            EXPECT_EQ(wake - at, std::max(c.wait[i], c.work[i])) << c.what << ", frame " << i;
            // The next frame starts at the wake-up, which is why the tables hold times relative to
            // it.
            at = wake;
        }
    }
}

TEST(Engine_Loop, WindowedMouseEventsReachTheCanvasThroughTheLetterbox) {
    EngineOptions opt;
    opt.windowWidth = 540;
    opt.windowHeight = 960;
    Engine engine(opt);
    // Without a video driver the engine runs on without a window; nothing to check then.
    if (DisplaySize() != Vec2{540, 960}) GTEST_SKIP() << "no video driver (set SDL_VIDEODRIVER=offscreen)";
    Object* canvas = engine.world().CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    Object* b = engine.world().CreateObject("button", canvas);
    b->transform.position = {540, 960};
    b->transform.size = {100, 100};
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Stands in for the window system: SDL copies the event into its queue, and the engine picks
    // it up in the next Step.
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    // The window is half the canvas: its centre pixel is the canvas centre.
    push(SDL_MOUSEBUTTONDOWN, 270, 480);
    push(SDL_MOUSEBUTTONUP, 272, 481);
    EXPECT_TRUE(engine.Step());
    EXPECT_EQ(clicks, 1);
    // The last position is the release at pixel 272, doubled to 544 on the canvas.
    EXPECT_NEAR(Input::PointerPosition().x, 544, 0.01);
    // A tap off the button, and then the window's close box.
    push(SDL_MOUSEBUTTONDOWN, 10, 10);
    push(SDL_MOUSEBUTTONUP, 10, 10);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Pixel 10,10 is canvas point 20,20, far from the button at 490 to 590, so the count stays at
    // 1; the quit event makes Step return false.
    EXPECT_FALSE(engine.Step());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
