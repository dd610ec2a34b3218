// What the engine's own frame costs, without any game: a world shaped like the puzzle screen
// (cells, blocks, a large pool of inactive blocks, a few waiting routines), and the upkeep of
// switching objects on and off, routines, and look-ups by type.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/World.h"

// Heap allocations, counted so that a benchmark can show how many an iteration makes. Left out
// of sanitizer builds, whose allocator must stay their own.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<int64_t> gAllocations{0};
}
// GCC takes the malloc below for a mismatch with the delete it meets after inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
int64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
#else
int64_t Allocations() { return 0; }
#endif

namespace {

using namespace eng;

// A block's Update looks at its order queue and finds it empty, as a resting board's do.
struct Ticking : Component {
    int queued = 0;
    void Update() override { benchmark::DoNotOptimize(queued); }
};
// Most components (pictures, colliders, texts) have no per-frame callback at all.
struct Still : Component {};
struct Waiter : Component {};

// One pooled or live block: an object with a picture child, three components.
Object* MakeBlock(World& world, Object* parent) {
    Object* block = world.CreateObject("block", parent);
    block->AddComponent<Ticking>();
    block->AddComponent<Still>();
    world.CreateObject("face", block)->AddComponent<Still>();
    return block;
}

struct Screen {
    World world;
    Object* pool = nullptr;
    std::vector<Object*> pooled;
    bool never = false;

    explicit Screen(int pooledBlocks) {
        Object* board = world.CreateObject("board");
        for (int cell = 0; cell < 81; ++cell) {
            Object* slot = world.CreateObject("cell", board);
            slot->AddComponent<Ticking>();
            slot->AddComponent<Still>();
            MakeBlock(world, slot);
        }
        pool = world.CreateObject("pool");
        for (int i = 0; i < pooledBlocks; ++i) pooled.push_back(MakeBlock(world, pool));
        for (Object* b : pooled) b->SetActive(false);
        // The screen's waiting routines: a condition checked every frame, and a long timer.
        auto* host = world.CreateObject("routines")->AddComponent<Waiter>();
        for (int i = 0; i < 4; ++i) {
            host->StartRoutine([](bool& flag) -> Routine {
                WaitUntil raised([&flag] { return flag; });
                co_await raised;
            }(never));
            host->StartRoutine([]() -> Routine { co_await WaitSeconds(3600); }());
        }
        world.Step();
    }
};

void CountAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

// One frame of a resting screen: only what is active is walked, however large the pool.
void BM_EngineIdleFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    int64_t before = Allocations();
    for (auto _ : state) screen.world.Step();
    CountAllocations(state, before);
}
BENCHMARK(BM_EngineIdleFrame)->Arg(0)->Arg(900)->Unit(benchmark::kMicrosecond);

// A block taken from the pool and put back: the cached active flags and the callback lists of
// its subtree are kept up to date.
void BM_EngineActivateBlock(benchmark::State& state) {
    Screen screen(900);
    size_t next = 0;
    for (auto _ : state) {
        Object* b = screen.pooled[next++ % screen.pooled.size()];
        b->SetActive(true);
        b->SetActive(false);
    }
}
BENCHMARK(BM_EngineActivateBlock);

// A component that goes inactive stops its routines: found by owner, whatever else runs. One
// routine started, its object switched off and on, and a frame.
void BM_EngineStopRoutinesOfOne(benchmark::State& state) {
    Screen screen(0);
    auto* busy = screen.world.CreateObject("busy")->AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) busy->StartRoutine([]() -> Routine { co_await WaitSeconds(3600); }());
    Object* one = screen.world.CreateObject("one");
    auto* mine = one->AddComponent<Waiter>();
    for (auto _ : state) {
        mine->StartRoutine([]() -> Routine { co_await WaitSeconds(3600); }());
        one->SetActive(false);
        one->SetActive(true);
        screen.world.Step();
    }
}
BENCHMARK(BM_EngineStopRoutinesOfOne)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Routines resumed every frame, per frame.
void BM_EngineRoutineFrames(benchmark::State& state) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartRoutine([]() -> Routine {
            for (;;) co_await NextFrame();
        }());
    int64_t before = Allocations();
    for (auto _ : state) world.Step();
    CountAllocations(state, before);
}
BENCHMARK(BM_EngineRoutineFrames)->Arg(100)->Unit(benchmark::kMicrosecond);

// A singleton's look-up among a thousand components: a hit, and a miss (looked up again each time).
void BM_EngineFindFirst(benchmark::State& state) {
    Screen screen(300);
    struct Singleton : Component {};
    struct Absent : Component {};
    screen.world.CreateObject("singleton")->AddComponent<Singleton>();
    bool hit = state.range(0) != 0;
    for (auto _ : state) {
        if (hit)
            benchmark::DoNotOptimize(screen.world.FindFirst<Singleton>());
        else
            benchmark::DoNotOptimize(screen.world.FindFirst<Absent>());
    }
}
BENCHMARK(BM_EngineFindFirst)->ArgName("hit")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
