// What the deadlock test and the shuffle cost on a full 9 x 9 board of plain blocks: both run
// inside one frame, up to a hundred shuffles with their tests in the worst case.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "core/Log.h"
#include "loop/Engine.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/PuzzleTsumi.h"

namespace {

// A board of the shipped block table, every cell holding a plain block.
struct FullBoard {
    std::unique_ptr<eng::Engine> engine;
    PuzzleMain* main = nullptr;

    FullBoard() {
        eng::Log::SetQuiet(true);
        eng::GameRng().Seed(11);
        eng::EngineOptions options;
        options.headless = true;
        engine = std::make_unique<eng::Engine>(options);
        eng::World::SetCurrent(&engine->world());
        main = BuildPuzzleBoard(engine->world(), nullptr);
        main->CreateAllSlots();
        main->turnLimit = 20;
    }
    ~FullBoard() {
        engine.reset();
        eng::World::SetCurrent(nullptr);
    }
    // Diagonal stripes of three colours: no line, no square and no move anywhere, so the test
    // tries every pattern on every cell before it finds free space.
    void Stripes() {
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                main->CreateBlockInSlot(std::array<int, 3>{4, 5, 6}[static_cast<size_t>((x + y) % 3)], x, y);
    }
};

void BM_CheckTsumiNoMove(benchmark::State& state) {
    FullBoard board;
    board.Stripes();
    PuzzleTsumi tsumi(*board.main);
    for (auto _ : state) benchmark::DoNotOptimize(tsumi.CheckTsumi());
}
BENCHMARK(BM_CheckTsumiNoMove)->Unit(benchmark::kMicrosecond);

void BM_BlockShuffle(benchmark::State& state) {
    FullBoard board;
    board.Stripes();
    PuzzleTsumi tsumi(*board.main);
    for (auto _ : state) tsumi.BlockShuffle();
}
BENCHMARK(BM_BlockShuffle)->Unit(benchmark::kMicrosecond);

// The longest frame the shuffle can take: all its shuffles, each followed by the test.
void BM_ShuffleLimitFrame(benchmark::State& state) {
    FullBoard board;
    board.Stripes();
    PuzzleTsumi tsumi(*board.main);
    for (auto _ : state)
        for (int i = 0; i < PuzzleTsumi::kMaxShuffles; ++i) {
            tsumi.BlockShuffle();
            benchmark::DoNotOptimize(tsumi.CheckTsumi());
        }
}
BENCHMARK(BM_ShuffleLimitFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
