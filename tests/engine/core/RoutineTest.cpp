/*
 * Pins down when routines, coroutines owned by a component, start, resume and end. Tests start
 * them on a host, advance the world frame by frame and compare a log or counter with the exact
 * frame expected, at 60 frames per second. The first step runs inside `StartRoutine`, and later
 * ones run during `World::Step`. The cases cover waits, nesting, exceptions and the ways a routine
 * ends early. Routines write through references, so the variables they report to must outlive
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"

using namespace eng;

namespace {

// Has no behaviour of its own; it is there because a routine needs a component to own it.
struct Host : Component {};

// The order of the members matters: `obj` is made from `world` and `host` from `obj` as they are
// initialised. It is kept apart from the fixture so that table-driven tests can build a fresh
// world for each case.
struct Rig {
    World world;
    Object* obj = world.CreateObject("host");
    Host* host = obj->AddComponent<Host>();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
};

struct Engine_Routine : ::testing::Test, Rig {};

// `name` is taken by value because a coroutine copies its parameters into its frame; a reference
// to the caller's temporary would dangle after the first wait. The log stays a reference, so that
// the test sees the writes.
Routine Waiter(std::vector<std::string>& log, std::string name, double seconds) {
    log.push_back(name + " start");
    co_await WaitSeconds(seconds);
    log.push_back(name + " end");
}

TEST_F(Engine_Routine, FirstStepRunsAtOnceAndSecondsCountInFrames) {
    host->StartRoutine(Waiter(log, "a", 1.3));
    ASSERT_EQ(log, (std::vector<std::string>{"a start"}));
    Frames(77);
    EXPECT_EQ(log.size(), 1u) << "1.3 s is 78 frames at 60 per second";
    Frames(1);
    EXPECT_EQ(log.back(), "a end");
}

TEST_F(Engine_Routine, WaitsOfNoTimeResumeInTheNextFrame) {
    // State comes in as parameters and not as captures: parameters live in the coroutine's frame,
    // while captures live in the lambda object, which the frame does not keep alive.
    auto r = [](std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        l.push_back("next");
        // Even a wait of zero seconds gives up the current frame, so "zero" comes one frame after
        // "next".
        co_await WaitSeconds(0);
        l.push_back("zero");
    };
    host->StartRoutine(r(log));
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"next", "zero"}));
}

TEST_F(Engine_Routine, ResumeOrderIsStartOrderSoTheLastWriterWins) {
    int value = 0;
    auto writer = [](int& v, int mine) -> Routine {
        for (;;) {
            co_await NextFrame();
            v = mine;
        }
    };
    // In each frame the three write 1, 2 and 3 in start order, so the value left behind is that of
    // the routine started last.
    host->StartRoutine(writer(value, 1));
    host->StartRoutine(writer(value, 2));
    host->StartRoutine(writer(value, 3));
    Frames(5);
    EXPECT_EQ(value, 3);
}

TEST_F(Engine_Routine, ChildIsAwaitedAndParentGoesOnInTheSameFrame) {
    auto child = [](std::vector<std::string>& l) -> Routine {
        l.push_back("child start");
        co_await WaitFrames(2);
        l.push_back("child end");
    };
    auto parent = [&child](std::vector<std::string>& l, World& w, uint64_t& endFrame) -> Routine {
        l.push_back("parent start");
        co_await child(l);
        endFrame = w.frameCount();
        l.push_back("parent end");
    };
    uint64_t endFrame = 0;
    host->StartRoutine(parent(log, world, endFrame));
    // The child's first step runs inside the parent's, so both lines are there before any frame
    // has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(2);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(endFrame, 2u);
}

// The exception is raised frames after the child began, during a world step, yet it must come out
// at the parent's `co_await`, where an ordinary `catch` takes it.
TEST_F(Engine_Routine, ChildExceptionReachesTheParent) {
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto parent = [&failing](std::vector<std::string>& l) -> Routine {
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            l.push_back(e.what());
        }
    };
    host->StartRoutine(parent(log));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"boom"}));
}

TEST_F(Engine_Routine, WaitUntilAndWhile) {
    bool flag = false;
    auto r = [](bool& f, std::vector<std::string>& l) -> Routine {
        co_await WaitUntil([&f] { return f; });
        l.push_back("until");
        co_await WaitWhile([&f] { return f; });
        l.push_back("while");
    };
    host->StartRoutine(r(flag, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    // The next frame ends the first wait and goes straight into `WaitWhile` in the same step. As
    // the flag is still true, the routine stays there until it is cleared.
    flag = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
    flag = false;
    Frames(1);
    EXPECT_EQ(log.back(), "while");
}

// Every way a routine is ended early: it must not resume afterwards.
TEST_F(Engine_Routine, EndsWhenStoppedDisabledOrDestroyed) {
    struct Case {
        const char* what;
        std::function<void(Rig&, RoutineHandle&)> end;
    };
    const Case cases[] = {
        {"stop by handle", [](Rig& f, RoutineHandle& h) { f.host->StopRoutine(h); }},
        {"stop all", [](Rig& f, RoutineHandle&) { f.host->StopAllRoutines(); }},
        {"object deactivated", [](Rig& f, RoutineHandle&) { f.obj->SetActive(false); }},
        {"parent deactivated",
         [](Rig& f, RoutineHandle&) {
             // The object's own active flag stays on here; it goes inactive purely through its new
             // parent.
             Object* p = f.world.CreateObject("p");
             f.obj->SetParent(p);
             p->SetActive(false);
         }},
        {"object destroyed", [](Rig& f, RoutineHandle&) { f.world.Destroy(f.obj); }},
    };
    for (const auto& c : cases) {
        Rig f;
        int ticks = 0;
        auto r = [](int& t) -> Routine {
            for (;;) {
                co_await NextFrame();
                ++t;
            }
        };
        RoutineHandle h = f.host->StartRoutine(r(ticks));
        f.Frames(2);
        ASSERT_EQ(ticks, 2) << c.what;
        c.end(f, h);
        f.Frames(3);
        EXPECT_EQ(ticks, 2) << c.what;
        // An ended routine must be removed from the world, not just left suspended, hence the
        // count besides the ticks.
        EXPECT_EQ(f.world.RoutineCount(), 0u) << c.what;
    }
}

TEST_F(Engine_Routine, CannotStartOnAnInactiveObject) {
    obj->SetActive(false);
    bool ran = false;
    auto r = [](bool& b) -> Routine {
        b = true;
        co_return;
    };
    // Calling `r` creates the coroutine without running it. The start is refused before the first
    // step, so even code ahead of any wait does not run.
    RoutineHandle h = host->StartRoutine(r(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Engine_Routine, ARoutineMayStopItselfAndWaitForAnother) {
    auto self = [](Host* h, std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        l.push_back("before");
        // Stopping takes effect at the next suspension: the current step runs on to its `co_await`
        // and is not resumed from there.
        h->StopAllRoutines();
        l.push_back("after stop, same step");
        co_await NextFrame();
        l.push_back("never");
    };
    host->StartRoutine(self(host, log));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after stop, same step"}));

    auto slow = []() -> Routine { co_await WaitFrames(3); };
    RoutineHandle other = host->StartRoutine(slow());
    bool done = false;
    auto watcher = [](RoutineHandle o, bool& d) -> Routine {
        co_await WaitRoutine(o);
        d = true;
    };
    // The watcher was started after the routine it waits for, and it must go on in the same frame
    // in which that one ends, the third.
    host->StartRoutine(watcher(other, done));
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

}  // namespace

namespace {

TEST_F(Engine_Routine, WaitSecondsResumesOnTheFirstFrameThatReachesIt) {
    struct Case {
        double seconds;
        int frames;
    };
    // The wait is rounded up to whole frames, with one as the minimum: 0.017 * 60 = 1.02 takes 2
    // frames. 0.05 * 60 must come out as exactly 3, without a rounding error adding a fourth.
    const Case cases[] = {{-1, 1}, {0, 1}, {1.0 / 60, 1}, {0.017, 2}, {0.05, 3}, {0.5, 30}, {1.3, 78}, {2.0, 120}};
    for (const auto& c : cases) {
        Rig f;
        uint64_t resumed = 0;
        auto r = [](World& w, double s, uint64_t& at) -> Routine {
            co_await WaitSeconds(s);
            at = w.frameCount();
        };
        f.host->StartRoutine(r(f.world, c.seconds, resumed));
        // Two spare frames let a late resume happen too, so a failure shows the frame it came in.
        f.Frames(c.frames + 2);
        EXPECT_EQ(resumed, static_cast<uint64_t>(c.frames)) << c.seconds << " s";
    }
}

// Each component's routines are its own: what ends one owner's leaves the others' running.
TEST_F(Engine_Routine, OwnersStopOnlyTheirOwnRoutines) {
    Object* other = world.CreateObject("other");
    Host* second = other->AddComponent<Host>();
    int mine = 0, theirs = 0;
    auto ticker = [](int& t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++t;
        }
    };
    host->StartRoutine(ticker(mine));
    second->StartRoutine(ticker(theirs));
    second->StartRoutine(ticker(theirs));
    // This frame gives `mine` 1 and `theirs` 2, from two routines. The next two frames add to
    // `mine` alone and bring it to 3.
    Frames(1);
    other->SetActive(false);
    Frames(2);
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(theirs, 2);
    EXPECT_EQ(world.RoutineCount(), 1u);
    second->StartRoutine(ticker(theirs));
    EXPECT_EQ(world.RoutineCount(), 1u) << "no start on an inactive object";
    other->SetActive(true);
    second->StartRoutine(ticker(theirs));
    // Destroys the component but not its object. Its new routine has not ticked yet and must not
    // do so in the coming frame.
    world.Destroy(second);
    Frames(1);
    EXPECT_EQ(theirs, 2);
    EXPECT_EQ(world.RoutineCount(), 1u);
}

// A routine whose step takes its own object away: the object goes at once, the routine's frame
// when the step returns (the sanitizer build sees any use of either afterwards).
TEST_F(Engine_Routine, ARoutineMayDestroyItsOwnObjectAtOnce) {
    Object* doomed = world.CreateObject("doomed");
    Host* owner = doomed->AddComponent<Host>();
    auto r = [](World& w, Object* o, std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        // After this call the routine's owner no longer exists, so the rest of the step uses
        // nothing but `l`, which belongs to the test.
        w.DestroyImmediate(o);
        l.push_back("same step");
        co_await NextFrame();
        l.push_back("never");
    };
    RoutineHandle h = owner->StartRoutine(r(world, doomed, log));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"same step"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 0u);
}

}  // namespace
