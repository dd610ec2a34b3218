#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/board/BoardSnapshot.h"
#include "puzzle/board/HeadlessBoard.h"
#include "puzzle/board/Move.h"

// How the bot picks a move.
enum class BotPolicy {
    // Any listed move, uniformly.
    Random,
    // Values goals and specials: every move is rated from the board as it stands, the best few
    // are played from a copy of the board, and the one whose result is worth most is taken.
    Greedy,
};
const char* ToString(BotPolicy policy);
std::optional<BotPolicy> ParseBotPolicy(const std::string& name);

// One attempt at a stage.
struct AttemptResult {
    int stage = 0;
    uint64_t seed = 0;
    BotPolicy policy = BotPolicy::Greedy;
    // The stage could not be set up (a missing row or file).
    bool error = false;
    bool cleared = false;
    // Ended by a deadlock no shuffle could open.
    bool fatal = false;
    // The lantern was tapped (the only move left): the rest was played as the hell variant.
    bool hell = false;
    int turnLimit = 0;
    // Turns spent when the stage ended (the clear's turn for a clear).
    int turnsUsed = 0;
    int score = 0;
    int stars = 0;
    // Deadlocks the board opened by shuffling during play.
    int shuffles = 0;
    int moves = 0;
    // CPU-independent cost: wall time of the attempt.
    double seconds = 0;
};

class StageBot {
public:
    struct Options {
        BotPolicy policy = BotPolicy::Greedy;
        // Greedy: moves played from a copy each turn (the best rated ones).
        int lookahead = 4;
        // Above 0: the stage's turn limit is replaced, and the attempt stops at the clear (its
        // turns tell how many a seed needs; the clear bonus is not played).
        int turnOverride = 0;
    };

    StageBot();
    explicit StageBot(Options options);
    ~StageBot();
    StageBot(const StageBot&) = delete;
    StageBot& operator=(const StageBot&) = delete;

    // Plays the stage from the seed with the policy (its own choices drawn from the seed too).
    AttemptResult Play(int stage, uint64_t seed);

    const Options& options() const { return options_; }
    HeadlessBoard& board() { return *board_; }

    // The greedy choice on the board as it stands (still, with moves); public for tests. The
    // board is left as it was, or already past the chosen move when played() tells so.
    Move ChooseGreedy(const std::vector<Move>& moves);
    bool played() const { return played_; }

private:
    bool Take(const Move& move, AttemptResult& result);

    Options options_;
    std::unique_ptr<HeadlessBoard> board_;
    BoardSnapshot here_;
    std::vector<Move> moves_;
    bool played_ = false;
    int playedShuffles_ = 0;
};

// What the content check finds wrong with one stage ("" lines none): it loads, its board starts
// still, without a match and without a fatal deadlock, with a move, and every goal can be met by
// what the board file places, the generation row draws or a boss drops.
std::vector<std::string> CheckStage(int stage, int seeds = 3);
