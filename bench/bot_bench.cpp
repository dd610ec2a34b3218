// Whole stage attempts of the stage bot on one core: set-up from the stage's files, then the
// policy's moves until the stage ends (its clear bonus included), as `stage-bot` plays them.
#include <benchmark/benchmark.h>

#include <vector>

#include "bot/StageBot.h"
#include "core/Log.h"

namespace {

void Attempts(benchmark::State& state, BotPolicy policy) {
    eng::Log::SetQuiet(true);
    // Early stages, boxes, bosses, a hell stage and later areas with every mechanic.
    const std::vector<int> stages{1, 10, 20, 30, 40, 75, 150, 233, 317, 400, 480};
    StageBot::Options options;
    options.policy = policy;
    StageBot bot(options);
    int64_t attempts = 0, moves = 0, cleared = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const int stage = stages[static_cast<size_t>(attempts) % stages.size()];
        AttemptResult r = bot.Play(stage, seed++);
        if (r.error) {
            state.SkipWithError("a stage could not be set up");
            break;
        }
        moves += r.moves;
        cleared += r.cleared ? 1 : 0;
        ++attempts;
    }
    // A rate, so Google Benchmark prints it "/s": it is per minute of CPU.
    state.counters["attempts_per_min"] =
        benchmark::Counter(static_cast<double>(attempts) * 60, benchmark::Counter::kIsRate);
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
    state.counters["cleared"] = benchmark::Counter(static_cast<double>(cleared), benchmark::Counter::kAvgIterations);
}

void BM_BotAttemptGreedy(benchmark::State& state) { Attempts(state, BotPolicy::Greedy); }
BENCHMARK(BM_BotAttemptGreedy)->Unit(benchmark::kMillisecond);

void BM_BotAttemptRandom(benchmark::State& state) { Attempts(state, BotPolicy::Random); }
BENCHMARK(BM_BotAttemptRandom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
