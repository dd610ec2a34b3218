// What a frame of the puzzle screen costs: a whole turn headless, from the swipe until the board
// is at rest again, every frame of its animation (swap, breaks, falls, cascades, the gauge).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "core/Log.h"
#include "input/Input.h"
#include "loop/Engine.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleScene.h"
#include "render/DrawList.h"

namespace {

// Stage 1 on the real screen template, set up as the scene change does it, and playing.
struct PuzzleScreen {
    std::unique_ptr<eng::Engine> engine;
    PuzzleScene* scene = nullptr;
    PuzzleMain* main = nullptr;

    PuzzleScreen() {
        eng::Log::SetQuiet(true);
        eng::GameRng().Seed(7);
        eng::CosmeticRng().Seed(7);
        eng::EngineOptions options;
        options.headless = true;
        engine = std::make_unique<eng::Engine>(options);
        eng::World::SetCurrent(&engine->world());
        RegisterPuzzleScene();
        scene = engine->world().Instantiate("PuzzleScene")->GetComponent<PuzzleScene>();
        scene->StageDataID = 1;
        main = scene->puzzleMain.Get();
        eng::RoutineHandle start = scene->StartRoutine(scene->SceneStart());
        while (start.IsRunning()) engine->Step();
        scene->Initialize();
        AtRest(600);
        // A goal out of reach: the stage never ends in its clear sequence, every turn is a turn.
        main->victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, 1 << 30, false}};
    }
    ~PuzzleScreen() {
        engine.reset();
        eng::World::SetCurrent(nullptr);
    }

    bool Resting() const {
        return scene->gameState == GameState::PLAY && main->CheckPuzzleState(PuzzleState::READY) &&
               !main->IsBlockMoving();
    }
    // Steps until the board waits for the player again; the frames it took.
    int AtRest(int maxFrames) {
        int frames = 0;
        do {
            engine->Step();
            ++frames;
        } while (!Resting() && frames < maxFrames);
        return frames;
    }

    static bool Plain(int id) { return id >= 1 && id <= 6; }
    // Rockets, bombs, crosses, mirrors and the combination results fire when tapped.
    static bool Special(int id) { return id >= 10 && id < 60; }
    int Id(int x, int y) const {
        BlockBase* b = main->BlockAt(x, y);
        return b ? b->GetBlockID() : -1;
    }
    bool InLine(const std::array<std::array<int, 9>, 9>& ids, int x, int y) const {
        int id = ids[x][y];
        if (!Plain(id)) return false;
        for (auto [dx, dy] : std::array<std::pair<int, int>, 2>{{{1, 0}, {0, 1}}}) {
            int n = 1;
            for (int side : {1, -1})
                for (int k = 1;; ++k) {
                    int cx = x + dx * k * side, cy = y + dy * k * side;
                    if (!PuzzleLayout::OnBoard(cx, cy) || ids[cx][cy] != id) break;
                    ++n;
                }
            if (n >= 3) return true;
        }
        return false;
    }
    // A swap of two plain neighbours that makes a line, as the cells' (from, to) centres; else a
    // tap on a special block (from == to).
    std::optional<std::pair<eng::Vec2, eng::Vec2>> FindMove() const {
        std::array<std::array<int, 9>, 9> ids{};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) ids[x][y] = Id(x, y);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                for (auto [dx, dy] : std::array<std::pair<int, int>, 2>{{{1, 0}, {0, 1}}}) {
                    int x2 = x + dx, y2 = y + dy;
                    if (!PuzzleLayout::OnBoard(x2, y2) || !Plain(ids[x][y]) || !Plain(ids[x2][y2]) ||
                        ids[x][y] == ids[x2][y2])
                        continue;
                    std::swap(ids[x][y], ids[x2][y2]);
                    bool match = InLine(ids, x, y) || InLine(ids, x2, y2);
                    std::swap(ids[x][y], ids[x2][y2]);
                    if (match) return std::make_pair(PuzzleLayout::CellCanvas(x, y), PuzzleLayout::CellCanvas(x2, y2));
                }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Special(ids[x][y]))
                    return std::make_pair(PuzzleLayout::CellCanvas(x, y), PuzzleLayout::CellCanvas(x, y));
        return std::nullopt;
    }
};

void BM_PuzzleTurn(benchmark::State& state) {
    auto screen = std::make_unique<PuzzleScreen>();
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto move = screen->FindMove();
        // A board without a move starts over.
        if (!move) {
            screen.reset();
            screen = std::make_unique<PuzzleScreen>();
            move = screen->FindMove();
        }
        // Turns never run out here, so every iteration plays a move.
        screen->main->turnLimit = 20;
        state.ResumeTiming();
        if (!move) {
            state.SkipWithError("stage 1 starts without a move");
            break;
        }
        eng::Input::PointerDown(move->first);
        screen->engine->Step();
        eng::Input::PointerUp(move->second);
        frames += 1 + screen->AtRest(3000);
    }
    state.counters["frames_per_turn"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // CPU seconds per frame.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PuzzleTurn)->Unit(benchmark::kMillisecond);

// A frame with nothing moving: the screen's floor.
void BM_PuzzleIdleFrame(benchmark::State& state) {
    PuzzleScreen screen;
    for (auto _ : state) screen.engine->Step();
}
BENCHMARK(BM_PuzzleIdleFrame)->Unit(benchmark::kMicrosecond);

// What drawing sorts every frame before it draws (the renderer itself needs a display).
void BM_PuzzleDrawList(benchmark::State& state) {
    PuzzleScreen screen;
    for (auto _ : state) benchmark::DoNotOptimize(eng::BuildDrawList(screen.engine->world()));
}
BENCHMARK(BM_PuzzleDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
