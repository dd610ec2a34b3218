// What a whole stage attempt costs on the headless board: set-up from the stage's files, then
// moves until the stage ends (its clear bonus included), with the policies a stage bot uses.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Log.h"
#include "platform/Random.h"
#include "puzzle/board/HeadlessBoard.h"

namespace {

// Leaves the fewest goals (the highest score breaking ties), trying each move from a copy.
Move Greedy(HeadlessBoard& board, const std::vector<Move>& listed) {
    BoardSnapshot here;
    board.Snapshot(here);
    const std::vector<Move> moves = listed;
    Move best = moves.front();
    long bestValue = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        board.Apply(moves[i]);
        long left = 0;
        for (const VictoryGoal& g : board.Goals()) left += g.IsClear() ? 0 : g.count;
        long value = (board.IsCleared() ? 1000000000L : 0) - left * 100000 + board.Score();
        if (i == 0 || value > bestValue) {
            best = moves[i];
            bestValue = value;
        }
        board.Restore(here);
    }
    return best;
}

// One attempt per iteration, stages and seeds in turn; counters per attempt.
void Attempts(benchmark::State& state, bool greedy) {
    eng::Log::SetQuiet(true);
    const std::vector<int> stages{1, 10, 20, 30, 40};
    HeadlessBoard board;
    eng::GameRandom policy(1);
    int64_t attempts = 0, moves = 0, frames = 0, cleared = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        int stage = stages[static_cast<size_t>(attempts) % stages.size()];
        if (!board.Setup(stage, seed++)) {
            state.SkipWithError("a stage could not be set up");
            break;
        }
        for (int n = 0; n < 200 && !board.HasEnded(); ++n) {
            const std::vector<Move>& listed = board.Moves();
            if (listed.empty()) break;
            Move m = greedy ? Greedy(board, listed)
                            : listed[static_cast<size_t>(policy.Range(0, static_cast<int>(listed.size())))];
            board.Apply(m);
            ++moves;
        }
        frames += board.Frames();
        cleared += board.IsCleared();
        ++attempts;
    }
    // A rate, so Google Benchmark prints it "/s": it is per minute of CPU.
    state.counters["attempts_per_min"] =
        benchmark::Counter(static_cast<double>(attempts) * 60, benchmark::Counter::kIsRate);
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["cleared"] = benchmark::Counter(static_cast<double>(cleared), benchmark::Counter::kAvgIterations);
}

void BM_HeadlessAttemptRandom(benchmark::State& state) { Attempts(state, false); }
BENCHMARK(BM_HeadlessAttemptRandom)->Unit(benchmark::kMillisecond);

// The greedy policy tries every listed move of every turn from a copy of the board: the cost of
// its look-ahead, not of one attempt's play.
void BM_HeadlessAttemptGreedy(benchmark::State& state) { Attempts(state, true); }
BENCHMARK(BM_HeadlessAttemptGreedy)->Unit(benchmark::kMillisecond);

// Only the set-up of a stage from its files.
void BM_HeadlessSetup(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    HeadlessBoard board;
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(board.Setup(20, seed++));
}
BENCHMARK(BM_HeadlessSetup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
