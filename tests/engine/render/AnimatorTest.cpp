/*
 * Checks how an integer parameter picks an animation state, how that state's frames reach the
 * Image or SpriteRenderer on the same object, and how controllers load from JSON. Time advances by
 * counted world steps, not by a clock, so each picture change falls on a known step. The fixture
 * swaps the assets root and the log sink, both shared by the whole process, and restores them
 * after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "platform/Resources.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"
#include "ui/Image.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The sprites carry only a name, stem plus index, which is enough to tell which frame is showing
// without any picture files.
std::vector<SpritePtr> Frames(const std::string& stem, int n) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = stem + std::to_string(i);
        out.push_back(s);
    }
    return out;
}

// The "-" makes a missing sprite show up as a failed comparison instead of a null access.
std::string Shown(const Image* image) { return image->sprite ? image->sprite->name : "-"; }

void Step(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Step();
}

// A scratch assets root for controller files; errors are captured.
class AnimatorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs the cases side by side.
        root_ = fs::temp_directory_path() / ("animator_test_" + std::to_string(::getpid()));
        // Process ids get reused, so a folder left by an earlier run may still be here.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Animation");
        old_ = AssetsRoot();
        SetAssetsRoot(root_);
        sink_ = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors_.push_back(line);
        });
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        // The sink above points at this fixture, so it must be replaced before the fixture is
        // destroyed.
        Log::SetSink(sink_);
        SetAssetsRoot(old_);
        fs::remove_all(root_);
    }
    // No folders are created here: rel must lie directly in the root or in "Animation", which
    // SetUp() makes.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    fs::path root_, old_;
    Log::Sink sink_;
    std::vector<std::string> errors_;
};

using Engine_Animator = AnimatorFiles;

TEST_F(Engine_Animator, TheParameterPicksTheStateAndItsFrames) {
    World world;
    Object* o = world.CreateObject("block");
    auto* image = o->AddComponent<Image>();
    auto* anim = o->AddComponent<Animator>();
    anim->AddState(0, Frames("idle", 2), 10, true);
    anim->AddState(1, Frames("hit", 3), 10, false);
    EXPECT_EQ(anim->state(), 0);
    EXPECT_EQ(Shown(image), "idle0") << "the entry state shows at once";
    Step(world, 6);
    EXPECT_EQ(Shown(image), "idle1") << "10 fps: a picture every 6 frames";
    Step(world, 6);
    EXPECT_EQ(Shown(image), "idle0") << "a looping state starts over";

    anim->SetInteger("State", 1);
    EXPECT_EQ(anim->state(), 1);
    EXPECT_EQ(Shown(image), "hit0") << "a new state starts at its first frame at once";
    // At 60 steps a second and 10 fps a frame lasts 6 steps. The third frame starts at step 12 and
    // runs until step 18, so after 17 steps it is showing but the state is not finished.
    Step(world, 17);
    EXPECT_EQ(Shown(image), "hit2");
    EXPECT_FALSE(anim->IsStateFinished());
    Step(world, 30);
    EXPECT_EQ(Shown(image), "hit2") << "a state that does not loop holds its last frame";
    EXPECT_TRUE(anim->IsStateFinished());

    anim->SetInteger("State", 7);
    // The parameter keeps the 7 even though no state matches it.
    EXPECT_EQ(anim->GetInteger("State"), 7);
    EXPECT_EQ(anim->state(), 1) << "a value without a state keeps the current one";
    anim->SetInteger("State", 0);
    EXPECT_EQ(Shown(image), "idle0");
}

TEST_F(Engine_Animator, ConfiguredParameterOnASpriteRenderer) {
    World world;
    Object* o = world.CreateObject("girl");
    auto* renderer = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<Animator>();
    anim->parameter = "CHR_FaceState";
    // The value is set before any state exists. State 1 is added first, yet state 2 must win once
    // it is there, so the first state added is not simply the entry state.
    anim->SetInteger("CHR_FaceState", 2);
    anim->AddState(1, Frames("calm", 2), 6, true);
    anim->AddState(2, Frames("smile", 2), 6, true);
    EXPECT_EQ(anim->state(), 2) << "the parameter's value picks the entry state";
    anim->SetInteger("State", 1);
    EXPECT_EQ(anim->state(), 2) << "other parameters do not switch states";
    // At 6 fps a frame lasts 10 steps, so the second picture has only just appeared. A restart
    // would bring back "smile0", which is what the repeated value below checks for.
    Step(world, 10);
    EXPECT_EQ(renderer->sprite->name, "smile1");
    anim->SetInteger("CHR_FaceState", 2);
    EXPECT_EQ(renderer->sprite->name, "smile1") << "the same value does not restart the state";
    anim->SetInteger("CHR_FaceState", 1);
    EXPECT_EQ(renderer->sprite->name, "calm0");
}

TEST_F(Engine_Animator, ControllersLoadFromDataFiles) {
    Write("Animation/anim_jelly.json",
          R"({"parameter": "Jelly", "states": [{"value": 0, "frames": ["Block/j0", "Block/j1"], "fps": 8},
                                               {"value": 3, "frames": ["Block/j9"], "loop": false}]})");
    auto c = LoadAnimatorController("Animation/anim_jelly");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parameter, "Jelly");
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_EQ(c->states[0].frames.size(), 2u);
    EXPECT_FLOAT_EQ(c->states[0].fps, 8);
    // The file says nothing about looping for this state, so true is the default.
    EXPECT_TRUE(c->states[0].loop);
    EXPECT_EQ(c->states[1].value, 3);
    EXPECT_FALSE(c->states[1].loop);
    // This compares pointers: the second load must return the same object, not an equal copy.
    EXPECT_EQ(LoadAnimatorController("Animation/anim_jelly"), c) << "cached by path";

    World world;
    auto* anim = world.CreateObject("b")->AddComponent<Animator>();
    anim->SetController(c);
    // The controller brings its own parameter name, so the next call must use "Jelly" to switch
    // states.
    EXPECT_EQ(anim->parameter, "Jelly");
    anim->SetInteger("Jelly", 3);
    EXPECT_EQ(anim->state(), 3);

    // Drops anything logged so far, so that only the load of the missing file counts.
    errors_.clear();
    EXPECT_EQ(LoadAnimatorController("Animation/anim_none"), nullptr);
    EXPECT_TRUE(errors_.empty()) << "most blocks have no animation: no noise for a missing file";
}

TEST_F(Engine_Animator, BrokenControllersAreLogged) {
    // In order: malformed text, a top level that is not an object, a state without a value, a
    // frame that is not a string, and an fps of 0, which would give a frame no finite length.
    const char* broken[] = {
        "{not json",
        R"([1, 2])",
        R"({"states": [{"frames": []}]})",
        R"({"states": [{"value": 0, "frames": [1]}]})",
        R"({"states": [{"value": 0, "frames": [], "fps": 0}]})",
    };
    int i = 0;
    for (const char* text : broken) {
        // Each text gets its own path because controllers are cached by path, and a shared one
        // could return an earlier result.
        std::string path = "Animation/bad" + std::to_string(i++);
        Write(path + ".json", text);
        errors_.clear();
        EXPECT_EQ(LoadAnimatorController(path), nullptr) << text;
        // One broken file gives exactly one error line, not one per problem or per caller level.
        EXPECT_EQ(errors_.size(), 1u) << text;
    }
}

}  // namespace
