// What a frame of the puzzle screen costs: a whole turn headless, from the swipe until the board
// is at rest again, every frame of its animation (swap, breaks, falls, cascades, the gauge); and
// what the renderer does with a frame, drawn into a 540 x 960 software surface as the window's
// output (the window's own driver needs a display: bench/window_load.sh measures that).
#include <SDL.h>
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
#include "render/Camera.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "ui/Text.h"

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

// The renderer of a 540 x 960 output, as the window's (the display set to match), on a surface.
struct SurfaceRenderer {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    eng::Vec2 display;

    SurfaceRenderer() : display(eng::DisplaySize()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) renderer = std::make_unique<eng::Renderer>(sdl);
        eng::SetDisplaySize({540, 960});
    }
    ~SurfaceRenderer() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        eng::SetDisplaySize(display);
    }
    void Counters(benchmark::State& state) const {
        eng::Renderer::Stats s = renderer->stats();
        state.counters["textures"] = static_cast<double>(s.textures);
        state.counters["texture_MB"] = static_cast<double>(s.textureBytes) / 1e6;
        state.counters["text_blocks"] = static_cast<double>(s.textBlocks);
    }
};

// An idle frame once the screen stands still: the frame is written and found equal to the one
// shown, so nothing reaches SDL. The cost of every frame of an idle window.
void BM_PuzzleRenderKeptFrame(benchmark::State& state) {
    PuzzleScreen screen;
    SurfaceRenderer out;
    if (!out.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    eng::World& world = screen.engine->world();
    out.renderer->Draw(world, true);
    for (auto _ : state) benchmark::DoNotOptimize(out.renderer->Draw(world, true));
    if (out.renderer->stats().framesDrawn != 1) state.SkipWithError("an unchanged frame was drawn again");
    out.Counters(state);
}
BENCHMARK(BM_PuzzleRenderKeptFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn every time, by SDL's software rasterizer (not the window's driver).
void BM_PuzzleRenderDrawnFrame(benchmark::State& state) {
    PuzzleScreen screen;
    SurfaceRenderer out;
    if (!out.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    eng::World& world = screen.engine->world();
    for (auto _ : state) benchmark::DoNotOptimize(out.renderer->Draw(world, false));
    out.Counters(state);
}
BENCHMARK(BM_PuzzleRenderDrawnFrame)->Unit(benchmark::kMicrosecond);

// A guide's line typed one character further each frame: its text block laid out, rendered
// and uploaded anew at the window's scale, the one before it freed at the frame's end.
void BM_PuzzleRenderTypedLine(benchmark::State& state) {
    PuzzleScreen screen;
    SurfaceRenderer out;
    if (!out.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    eng::TextRenderer texts(out.sdl);
    eng::Object* label = screen.engine->world().CreateObject("typed");
    label->transform.size = {700, 240};
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 44;
    const std::string line = "Hi there! Welcome to the Shrine Woods. Line up three of a colour to clear them!";
    size_t shown = 0;
    for (auto _ : state) {
        shown = shown % line.size() + 1;
        text->text = line.substr(0, shown);
        benchmark::DoNotOptimize(texts.Render(*text, 0.5f));
        texts.EndFrame();
    }
    state.counters["text_blocks"] = static_cast<double>(texts.cachedBlocks());
}
BENCHMARK(BM_PuzzleRenderTypedLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
