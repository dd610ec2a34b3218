#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bot/StageBot.h"

// What `stage-bot` is asked to do.
struct BotRunOptions {
    std::vector<int> stages;
    int seeds = 20;
    // Seeds are seedBase, seedBase + 1, ...
    uint64_t seedBase = 1;
    std::vector<BotPolicy> policies{BotPolicy::Greedy};
    int jobs = 1;
    int lookahead = 4;
    // Above 0: every stage is played with this turn limit and stopped at its clear.
    int turnOverride = 0;
    // Folder of the table (bot_table.csv) and its summary (bot_summary.md); none: a summary on
    // the standard output only.
    std::string out;
    // One line per attempt (CSV), when given.
    std::string attempts;
    // The planned band per stage (CSV: stage,target,low,high as shares), when given.
    std::string curve;
    std::string assets;
    // The content check instead of play.
    bool check = false;
    bool help = false;
    // No progress line.
    bool quiet = false;
};

// The planned clear rate of one stage and the band it may lie in.
struct CurveBand {
    double target = 0, low = 0, high = 1;
};

// The figures of one stage and policy over its seeds.
struct StageSummary {
    int stage = 0;
    BotPolicy policy = BotPolicy::Greedy;
    int attempts = 0;
    int clears = 0;
    int fatal = 0;
    int hells = 0;
    int errors = 0;
    int shuffles = 0;
    int threeStars = 0;
    int turnLimit = 0;
    // Over the clears.
    int64_t turnsSum = 0;
    int turnsMax = 0;
    int64_t scoreSum = 0;
    int64_t starsSum = 0;
    int64_t moves = 0;
    double seconds = 0;

    void Add(const AttemptResult& r);
    double ClearRate() const { return attempts ? static_cast<double>(clears) / attempts : 0; }
};

// "1-480", "7", "1-40,99999"; false for anything else.
bool ParseStageList(const std::string& text, std::vector<int>& out);
bool ParseBotCommandLine(const std::vector<std::string>& args, BotRunOptions& out, std::string& error);
std::string BotUsage();
// The curve file's bands by stage; empty (logged) when it cannot be read.
std::map<int, CurveBand> LoadCurve(const std::string& path);

// One attempt as a line of the attempts file and of the workers' reports, and back.
std::string AttemptLine(const AttemptResult& r);
bool ParseAttemptLine(const std::string& line, AttemptResult& out);

// The table (CSV) and its summary (markdown) of finished stages.
std::string TableCsv(const std::vector<StageSummary>& rows, const std::map<int, CurveBand>& curve);
std::string SummaryMarkdown(const std::vector<StageSummary>& rows, const std::map<int, CurveBand>& curve,
                            const BotRunOptions& options);

// Runs what the options ask; the process's exit code.
int RunBot(const BotRunOptions& options);
