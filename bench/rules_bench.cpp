// What the board's scans cost on a full 9 x 9 board of plain blocks: the match scan of a still
// board and of a one-colour board, the deadlock test and the shuffle (both run inside one frame,
// up to a hundred shuffles with their tests in the worst case).
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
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
    // Every cell red: every line and every square matches.
    void OneColour() {
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->CreateBlockInSlot(1, x, y);
    }
};

constexpr double kCells = PuzzleMain::W * PuzzleMain::H;

// The cascade's scan of a board at rest: nothing matches, nothing is made.
void BM_MatchScanStill(benchmark::State& state) {
    FullBoard board;
    board.Stripes();
    for (auto _ : state) benchmark::DoNotOptimize(board.main->DoMatchAll());
    state.counters["per_cell"] =
        benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchScanStill)->Unit(benchmark::kMicrosecond);

// The start board's scan (the padding's) of a one-colour board: every cell is in a match.
void BM_FindMatchAllOneColour(benchmark::State& state) {
    FullBoard board;
    board.OneColour();
    for (auto _ : state) benchmark::DoNotOptimize(board.main->FindMatchAll());
}
BENCHMARK(BM_FindMatchAllOneColour)->Unit(benchmark::kMicrosecond);

// The cascade's scan of a one-colour board, its special blocks and queued breaks included (the
// board is put back between runs, untimed).
void BM_MatchScanOneColour(benchmark::State& state) {
    FullBoard board;
    for (auto _ : state) {
        state.PauseTiming();
        // The matched blocks go back to the pool without their breaks; the cells take red again.
        std::deque<BlockRef> queued;
        queued.swap(board.main->breakList);
        for (BlockRef& r : queued) board.main->ForcedBreakBlock(r.Get());
        board.OneColour();
        // A frame reaps the routines the replaced blocks stopped.
        board.engine->Step();
        state.ResumeTiming();
        benchmark::DoNotOptimize(board.main->DoMatchAll());
    }
}
BENCHMARK(BM_MatchScanOneColour)->Unit(benchmark::kMicrosecond);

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
