/*
 * Plays puzzle stages with a bot over many seeds, or checks their content, and reports clear rates
 * as CSV and Markdown. RunBot shares the stages among forked workers, or does the work itself when
 * there is one job. In both cases Work emits text lines, and one handler in RunBot parses them and
 * adds them to a StageSummary per stage and policy. The rows are then sorted, which the report
 * relies on, and written out. The exit code tells whether lines, workers and output files were all
 * in order.
 */
#include "bot/BotRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/Log.h"
#include "foundation/tables/Stage.h"
#include "platform/Resources.h"

namespace {

// Accepts the text only if all of it is one number: "12x" and "" fail, while "-3" passes, so
// callers check the range themselves. On failure, out may still have been changed.
bool ParseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and never resets it, so an old value would look
    // like a failure.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Keeps empty fields, also the last one: "a,b," gives "a", "b" and "". An empty text gives no
// fields at all.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline does not report an empty field after a final separator, so it is added here.
    // AttemptLine's field count depends on such fields not vanishing.
    if (!text.empty() && text.back() == sep) out.emplace_back();
    return out;
}

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string Percent(double share) { return Fixed(100.0 * share, 0) + "%"; }

}  // namespace

// Adds one attempt to the totals of its stage and policy. An attempt with an error counts only in
// attempts and errors.
void StageSummary::Add(const AttemptResult& r) {
    stage = r.stage;
    policy = r.policy;
    ++attempts;
    if (r.error) {
        ++errors;
        return;
    }
    turnLimit = r.turnLimit;
    fatal += r.fatal ? 1 : 0;
    hells += r.hell ? 1 : 0;
    shuffles += r.shuffles;
    moves += r.moves;
    seconds += r.seconds;
    // Turns, score and stars are summed over clears alone, so their means divide by clears. Two
    // clears in 12 and 18 turns and one failure give a mean of 15.
    if (!r.cleared) return;
    ++clears;
    turnsSum += r.turnsUsed;
    turnsMax = std::max(turnsMax, r.turnsUsed);
    scoreSum += r.score;
    starsSum += r.stars;
    threeStars += r.stars >= 3 ? 1 : 0;
}

// Expands a list in the order it is written: "1-3,7" gives 1, 2, 3, 7, and repeated stages stay
// repeated. An empty part, as in "1,", makes the whole list invalid, and out may then hold the
// parts before it.
bool ParseStageList(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const std::string& part : Split(text, ',')) {
        // The first dash splits the range, so "-5" fails on its empty left side and "1-2-3" on
        // "2-3".
        const size_t dash = part.find('-');
        long long from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!ParseInt(part, from)) return false;
            to = from;
        } else if (!ParseInt(part.substr(0, dash), from) || !ParseInt(part.substr(dash + 1), to)) {
            return false;
        }
        // The upper limit keeps a mistyped range from filling memory and makes the cast to int
        // below exact.
        if (from < 1 || to < from || to > 1000000) return false;
        for (long long s = from; s <= to; ++s) out.push_back(static_cast<int>(s));
    }
    return !out.empty();
}

std::string BotUsage() {
    return "usage: stage-bot [options]\n"
           "  --stages LIST      stages to play: 1-480, 7, 1-40,99999 (default 1-480)\n"
           "  --seeds N          seeds per stage (default 20)\n"
           "  --seed-base N      the first seed (default 1)\n"
           "  --policy P[,P]     greedy, random (default greedy)\n"
           "  --jobs N           worker processes (default 1)\n"
           "  --lookahead K      greedy: moves played from a copy each turn (default 4)\n"
           "  --turns N          play every stage with N turns and stop at its clear\n"
           "  --out DIR          write DIR/bot_table.csv and DIR/bot_summary.md\n"
           "  --attempts FILE    write one CSV line per attempt\n"
           "  --curve FILE       planned bands (CSV stage,target,low,high) for the table\n"
           "  --assets DIR       the assets folder (default: the build's)\n"
           "  --check            check every stage's content instead of playing\n"
           "  --quiet            no progress line\n"
           "  --help             this text\n";
}

// Starts from the defaults and stops at the first bad option, with the reason in error. --help
// does not end the parsing, so a wrong option after it is still an error.
bool ParseBotCommandLine(const std::vector<std::string>& args, BotRunOptions& out, std::string& error) {
    out = BotRunOptions{};
    bool stagesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to this element, so it still names the option after value() has moved i on to its
        // argument.
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Reads the option's value as a whole number within both limits, the limits included. The
        // error names the option, the text and the range.
        auto number = [&](long long low, long long high, long long& n) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < low || n > high) {
                error = a + ": " + v + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--check") {
            out.check = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--stages") {
            if (!value(v)) return false;
            if (!ParseStageList(v, out.stages)) {
                error = "--stages: " + v + " is not a list like 1-480 or 1-40,99999";
                return false;
            }
            stagesGiven = true;
        } else if (a == "--seeds") {
            if (!number(1, 100000, n)) return false;
            out.seeds = static_cast<int>(n);
        } else if (a == "--seed-base") {
            if (!number(1, 1LL << 40, n)) return false;
            out.seedBase = static_cast<uint64_t>(n);
        } else if (a == "--jobs") {
            if (!number(1, 256, n)) return false;
            out.jobs = static_cast<int>(n);
        } else if (a == "--lookahead") {
            if (!number(1, 64, n)) return false;
            out.lookahead = static_cast<int>(n);
        } else if (a == "--turns") {
            if (!number(1, 999, n)) return false;
            out.turnOverride = static_cast<int>(n);
        } else if (a == "--policy") {
            if (!value(v)) return false;
            // The option replaces the default list instead of adding to it.
            out.policies.clear();
            for (const std::string& name : Split(v, ',')) {
                std::optional<BotPolicy> p = ParseBotPolicy(name);
                if (!p) {
                    error = "--policy: unknown policy \"" + name + "\" (greedy, random)";
                    return false;
                }
                out.policies.push_back(*p);
            }
        } else if (a == "--out") {
            if (!value(out.out)) return false;
        } else if (a == "--attempts") {
            if (!value(out.attempts)) return false;
        } else if (a == "--curve") {
            if (!value(out.curve)) return false;
        } else if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // The default applies only when --stages was absent; a given list is never merged with it.
    if (!stagesGiven) ParseStageList("1-480", out.stages);
    return true;
}

// Reads the planned bands by stage. The first line is skipped as the header, a line that does not
// fit is logged and passed over, and a later line for the same stage replaces the earlier one. An
// unreadable file gives an empty map, which means no verdicts.
std::map<int, CurveBand> LoadCurve(const std::string& path) {
    std::map<int, CurveBand> out;
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error("stage-bot: cannot read the curve " + path);
        return out;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 || line.empty()) continue;
        std::vector<std::string> f = Split(line, ',');
        long long stage = 0;
        if (f.size() < 4 || !ParseInt(f[0], stage)) {
            eng::Log::Error("stage-bot: " + path + " line " + std::to_string(number) + " is not stage,target,low,high");
            continue;
        }
        CurveBand b;
        // atof gives 0 for text that is no number, so only the stage column is checked for its
        // form.
        b.target = std::atof(f[1].c_str());
        b.low = std::atof(f[2].c_str());
        b.high = std::atof(f[3].c_str());
        out[static_cast<int>(stage)] = b;
    }
    return out;
}

// Writes the 14 fields that ParseAttemptLine reads back, in the order named by kAttemptHeader. A
// new field has to be added in all three places. Workers send their results in this form too, so
// seconds reach the report rounded to six decimals.
std::string AttemptLine(const AttemptResult& r) {
    std::ostringstream o;
    o << r.stage << ',' << r.seed << ',' << ToString(r.policy) << ',' << (r.error ? 1 : 0) << ',' << (r.cleared ? 1 : 0)
      << ',' << (r.fatal ? 1 : 0) << ',' << (r.hell ? 1 : 0) << ',' << r.turnLimit << ',' << r.turnsUsed << ','
      << r.score << ',' << r.stars << ',' << r.shuffles << ',' << r.moves << ',' << Fixed(r.seconds, 6);
    return o.str();
}

// The inverse of AttemptLine. It leaves out unchanged when the line is refused.
bool ParseAttemptLine(const std::string& line, AttemptResult& out) {
    std::vector<std::string> f = Split(line, ',');
    if (f.size() != 14) return false;
    long long v[14] = {};
    // Field 2 is the policy's name and field 13 the seconds with decimals; the other twelve have
    // to be whole numbers.
    for (size_t i = 0; i < 13; ++i)
        if (i != 2 && !ParseInt(f[i], v[i])) return false;
    std::optional<BotPolicy> policy = ParseBotPolicy(f[2]);
    if (!policy) return false;
    out = AttemptResult{};
    out.stage = static_cast<int>(v[0]);
    out.seed = static_cast<uint64_t>(v[1]);
    out.policy = *policy;
    out.error = v[3] != 0;
    out.cleared = v[4] != 0;
    out.fatal = v[5] != 0;
    out.hell = v[6] != 0;
    out.turnLimit = static_cast<int>(v[7]);
    out.turnsUsed = static_cast<int>(v[8]);
    out.score = static_cast<int>(v[9]);
    out.stars = static_cast<int>(v[10]);
    out.shuffles = static_cast<int>(v[11]);
    out.moves = static_cast<int>(v[12]);
    out.seconds = std::atof(f[13].c_str());
    return true;
}

namespace {

const char* kAttemptHeader =
    "stage,seed,policy,error,cleared,fatal,hell,turn_limit,turns_used,score,stars,shuffles,moves,seconds";

// Whether the rate lies in the stage's band: no band, no verdict. The band is planned for the
// greedy policy.
std::string InBand(const StageSummary& s, const std::map<int, CurveBand>& curve) {
    auto it = curve.find(s.stage);
    // The empty answer differs from "no" so that SummaryMarkdown can leave such stages out of its
    // count.
    if (it == curve.end() || s.policy != BotPolicy::Greedy) return "";
    const double r = s.ClearRate();
    // A share of 20 seeds is a multiple of 0.05: compare with a little slack for the division.
    return r + 1e-9 >= it->second.low && r - 1e-9 <= it->second.high ? "yes" : "no";
}

// Gives 0 for a stage without clears, where a division would have no meaning.
double Mean(int64_t sum, int n) { return n ? static_cast<double>(sum) / n : 0; }

}  // namespace

// One line per row, in the order given. The means cover clears only, and a stage without clears
// shows 0 for them.
std::string TableCsv(const std::vector<StageSummary>& rows, const std::map<int, CurveBand>& curve) {
    std::ostringstream o;
    o << "stage,policy,seeds,clears,clear_rate,target,band_low,band_high,in_band,turn_limit,turns_mean,turns_max,"
         "score_mean,stars_mean,three_star_rate,shuffles,fatal,hell,errors\n";
    for (const StageSummary& s : rows) {
        auto it = curve.find(s.stage);
        o << s.stage << ',' << ToString(s.policy) << ',' << s.attempts << ',' << s.clears << ','
          << Fixed(s.ClearRate(), 2) << ',';
        if (it != curve.end())
            o << Fixed(it->second.target, 2) << ',' << Fixed(it->second.low, 2) << ',' << Fixed(it->second.high, 2);
        else
            o << ",,";
        o << ',' << InBand(s, curve) << ',' << s.turnLimit << ',' << Fixed(Mean(s.turnsSum, s.clears), 1) << ','
          << s.turnsMax << ',' << Fixed(Mean(s.scoreSum, s.clears), 0) << ',' << Fixed(Mean(s.starsSum, s.clears), 2)
          << ',' << Fixed(s.clears ? static_cast<double>(s.threeStars) / s.clears : 0, 2) << ',' << s.shuffles << ','
          << s.fatal << ',' << s.hells << ',' << s.errors << '\n';
    }
    return o.str();
}

// Writes one section per requested policy: a table of totals, then a table by area. The rows have
// to arrive sorted by stage within each policy, because ranges are taken from the first and last
// entry.
std::string SummaryMarkdown(const std::vector<StageSummary>& rows, const std::map<int, CurveBand>& curve,
                            const BotRunOptions& options) {
    std::ostringstream o;
    o << "# Stage bot: clear rates\n\n";
    // Only the ends of the range are shown: a run of 1-40,99999 reads as 1-99999.
    o << "`stage-bot --stages " << (rows.empty() ? 0 : rows.front().stage) << "-"
      << (rows.empty() ? 0 : rows.back().stage) << " --seeds " << options.seeds << " --seed-base " << options.seedBase
      << " --lookahead " << options.lookahead
      << (options.turnOverride ? " --turns " + std::to_string(options.turnOverride) : "") << "`; the table is "
      << "`bot_table.csv`, the curve `bot_curve.png`.\n\n";
    for (BotPolicy policy : options.policies) {
        std::vector<const StageSummary*> mine;
        for (const StageSummary& s : rows)
            if (s.policy == policy) mine.push_back(&s);
        // A policy without rows gets no section; the code below needs at least one row to start
        // from.
        if (mine.empty()) continue;
        int attempts = 0, clears = 0, fatal = 0, hells = 0, shuffles = 0, errors = 0, star3 = 0, banded = 0;
        int inBand = 0;
        int under25 = 0, never = 0;
        double seconds = 0;
        const StageSummary* lowest = mine.front();
        for (const StageSummary* s : mine) {
            attempts += s->attempts;
            clears += s->clears;
            fatal += s->fatal;
            hells += s->hells;
            shuffles += s->shuffles;
            errors += s->errors;
            star3 += s->threeStars;
            seconds += s->seconds;
            // The strict comparison keeps the first of several equal stages, which is the lowest
            // number in sorted rows.
            if (s->ClearRate() < lowest->ClearRate()) lowest = s;
            // The slack keeps an exact quarter out: 5 clears of 20 are not under 25%.
            under25 += s->ClearRate() < 0.25 - 1e-9 ? 1 : 0;
            never += s->clears == 0 ? 1 : 0;
            const std::string b = InBand(*s, curve);
            banded += b.empty() ? 0 : 1;
            inBand += b == "yes" ? 1 : 0;
        }
        o << "## " << ToString(policy) << "\n\n";
        o << "| figure | value |\n|---|---|\n";
        o << "| stages | " << mine.size() << " |\n";
        o << "| attempts | " << attempts << " |\n";
        // The seconds are summed over the attempts, whichever worker played them, so the figure
        // does not grow with more jobs: 600 attempts taking 120 seconds in total give 300.
        o << "| attempts a minute, one core | " << Fixed(seconds > 0 ? attempts * 60.0 / seconds : 0, 0) << " |\n";
        o << "| clear rate, all attempts | " << Percent(attempts ? static_cast<double>(clears) / attempts : 0)
          << " |\n";
        if (banded) o << "| stages within their band | " << inBand << " of " << banded << " |\n";
        o << "| lowest clear rate | " << Percent(lowest->ClearRate()) << " (stage " << lowest->stage << ") |\n";
        o << "| stages under 25% | " << under25 << " |\n";
        o << "| stages never cleared | " << never << " |\n";
        o << "| three-star clears | " << Percent(clears ? static_cast<double>(star3) / clears : 0)
          << " of the clears |\n";
        o << "| shuffles | " << shuffles << " |\n";
        o << "| fatal deadlocks | " << fatal << " |\n";
        if (hells) o << "| attempts that had to take the hell lantern | " << hells << " |\n";
        if (errors) o << "| stages that did not set up | " << errors << " attempts |\n";
        o << "\n| area | stages | clear rate (mean) | lowest | highest | turns (mean limit) | three stars |\n"
             "|---|---|---|---|---|---|---|\n";
        std::map<int, std::vector<const StageSummary*>> areas;
        // Twenty stages make an area: stage 20 gives 19 / 20 + 1 = 1 and stage 21 gives 2. Stages
        // from 99999 on go to area 0, printed as "debug" and listed first because the map is
        // ordered.
        for (const StageSummary* s : mine) areas[s->stage >= 99999 ? 0 : (s->stage - 1) / 20 + 1].push_back(s);
        for (auto& [area, list] : areas) {
            // low and high start at the opposite ends of a share, so the first stage replaces
            // both.
            double sum = 0, low = 1, high = 0, turns = 0;
            int c = 0, s3 = 0;
            for (const StageSummary* s : list) {
                sum += s->ClearRate();
                low = std::min(low, s->ClearRate());
                high = std::max(high, s->ClearRate());
                turns += s->turnLimit;
                c += s->clears;
                s3 += s->threeStars;
            }
            const double n = static_cast<double>(list.size());
            // The rate is the mean of the stages' own rates, so each stage weighs the same however
            // many attempts it had. The star share instead divides by all clears of the area.
            o << "| " << (area ? std::to_string(area) : std::string("debug")) << " | " << list.front()->stage << "-"
              << list.back()->stage << " | " << Percent(sum / n) << " | " << Percent(low) << " | " << Percent(high)
              << " | " << Fixed(turns / n, 1) << " | " << Percent(c ? static_cast<double>(s3) / c : 0) << " |\n";
        }
        o << "\n";
    }
    return o.str();
}

namespace {

// One worker's share: every jobs-th stage from `job`, each line reported through `emit`
// ("A <attempt>", "C <stage> <problem>", "D <stage>" when a stage is done).
void Work(const BotRunOptions& options, int job, int jobs, const std::function<void(const std::string&)>& emit) {
    // With 3 jobs, job 1 takes the indexes 1, 4, 7 and so on. Each index belongs to exactly one
    // job, so workers need no agreement among themselves.
    for (size_t i = static_cast<size_t>(job); i < options.stages.size(); i += static_cast<size_t>(jobs)) {
        const int stage = options.stages[i];
        if (options.check) {
            for (const std::string& p : CheckStage(stage)) emit("C " + std::to_string(stage) + " " + p);
        } else {
            for (BotPolicy policy : options.policies) {
                StageBot::Options o;
                o.policy = policy;
                o.lookahead = options.lookahead;
                o.turnOverride = options.turnOverride;
                StageBot bot(o);
                // Each stage and policy gets the same seeds: a base of 1 with 20 seeds plays 1 to
                // 20.
                for (int s = 0; s < options.seeds; ++s)
                    emit("A " + AttemptLine(bot.Play(stage, options.seedBase + static_cast<uint64_t>(s))));
            }
        }
        // Comes after all other lines of the stage; the worker sends its buffer on seeing it, and
        // RunBot counts finished stages by it.
        emit("D " + std::to_string(stage));
    }
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test, because buffered text may fail to reach the disk only now.
    out.close();
    if (!out) {
        std::fprintf(stderr, "stage-bot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Reads the workers' lines until every one has closed its pipe.
void Collect(std::vector<int>& fds, const std::function<void(const std::string&)>& take) {
    // A read may end in the middle of a line, so each worker has its own buffer for the unfinished
    // part.
    std::vector<std::string> partial(fds.size());
    size_t open = fds.size();
    char buf[65536];
    while (open > 0) {
        // Built anew each round from the pipes still open; which leads from a place in polls back
        // to the index in fds.
        std::vector<pollfd> polls;
        std::vector<size_t> which;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i] >= 0) {
                polls.push_back({fds[i], POLLIN, 0});
                which.push_back(i);
            }
        if (poll(polls.data(), polls.size(), 1000) < 0) {
            // A signal only interrupts the wait, so it starts again; other errors end the
            // collecting.
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < polls.size(); ++k) {
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = which[k];
            const ssize_t n = read(fds[i], buf, sizeof buf);
            // Zero means the worker has closed its end, and a read error is handled the same way.
            // The -1 keeps the pipe out of later rounds.
            if (n <= 0) {
                close(fds[i]);
                fds[i] = -1;
                --open;
                continue;
            }
            partial[i].append(buf, static_cast<size_t>(n));
            size_t at = 0;
            for (size_t nl; (nl = partial[i].find('\n', at)) != std::string::npos; at = nl + 1)
                take(partial[i].substr(at, nl - at));
            // Only whole lines were passed on: from "D 5\nA 6", "D 5" is taken and "A 6" stays
            // until its rest arrives.
            partial[i].erase(0, at);
        }
    }
}

}  // namespace

// Returns 0 when all went well, 1 for content problems, broken lines, failed workers or unwritten
// files, and 2 when a pipe or a worker could not be created.
int RunBot(const BotRunOptions& options) {
    if (!options.assets.empty()) eng::SetAssetsRoot(options.assets);
    eng::Log::SetQuiet(true);
    const auto start = std::chrono::steady_clock::now();
    // No more workers than stages, but at least one: 8 jobs for 3 stages become 3.
    const int jobs = std::max(1, std::min(options.jobs, static_cast<int>(options.stages.size())));

    std::map<std::pair<int, int>, StageSummary> summaries;
    std::vector<AttemptResult> attempts;
    std::map<int, std::vector<std::string>> problems;
    size_t done = 0;
    // Set in the past so that the first call shows its line without waiting out the half second.
    auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    bool badLine = false;
    auto progress = [&](bool last) {
        if (options.quiet) return;
        auto now = std::chrono::steady_clock::now();
        if (!last && now - lastShown < std::chrono::milliseconds(500)) return;
        lastShown = now;
        const double t = std::chrono::duration<double>(now - start).count();
        std::fprintf(stderr, "\rstage-bot: %zu of %zu stages, %zu attempts, %.0f s", done, options.stages.size(),
                     attempts.size(), t);
        if (last) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
    // Handles a line by its first letter, whether it came from a pipe or straight from Work. It
    // changes the totals in this process only, which is why workers send text instead of adding
    // results themselves.
    auto take = [&](const std::string& line) {
        if (line.size() < 2) return;
        const std::string body = line.substr(2);
        if (line[0] == 'A') {
            AttemptResult r;
            if (!ParseAttemptLine(body, r)) {
                // One unreadable line does not stop the run, but it makes the exit code 1.
                badLine = true;
                return;
            }
            summaries[{r.stage, static_cast<int>(r.policy)}].Add(r);
            attempts.push_back(r);
        } else if (line[0] == 'C') {
            // Splits "12 some problem" into stage 12 and the text after the first space; later
            // spaces belong to the problem.
            const size_t space = body.find(' ');
            problems[std::atoi(body.substr(0, space).c_str())].push_back(body.substr(space + 1));
        } else if (line[0] == 'D') {
            ++done;
            progress(false);
        }
    };

    if (jobs == 1) {
        Work(options, 0, 1, take);
    } else {
        // Emptied before the fork, since each child inherits a copy of unwritten text and could
        // print it again.
        std::fflush(stdout);
        std::fflush(stderr);
        std::vector<int> fds;
        std::vector<pid_t> children;
        for (int j = 0; j < jobs; ++j) {
            int p[2];
            if (pipe(p) != 0) {
                std::perror("stage-bot: pipe");
                return 2;
            }
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("stage-bot: fork");
                return 2;
            }
            if (pid == 0) {
                close(p[0]);
                // The child also inherits the read ends of the earlier workers' pipes. Kept open,
                // they would hide from those workers that the parent is gone.
                for (int fd : fds) close(fd);
                std::string pending;
                auto flush = [&] {
                    const char* at = pending.data();
                    size_t left = pending.size();
                    // write may take only part of the buffer, so it repeats until nothing is left.
                    // If the pipe fails, the exit code 3 makes the parent count this worker as
                    // failed.
                    while (left > 0) {
                        const ssize_t n = write(p[1], at, left);
                        if (n <= 0) {
                            if (n < 0 && errno == EINTR) continue;
                            _exit(3);
                        }
                        at += n;
                        left -= static_cast<size_t>(n);
                    }
                    pending.clear();
                };
                Work(options, j, jobs, [&](const std::string& line) {
                    pending += line;
                    pending += '\n';
                    // Lines are sent in batches, at the end of each stage so that the progress
                    // moves, and earlier when more than 32768 bytes have gathered.
                    if (line[0] == 'D' || pending.size() > 32768) flush();
                });
                flush();
                close(p[1]);
                // _exit leaves without running the exit handlers or flushing the stdio buffers
                // copied from the parent.
                _exit(0);
            }
            // The parent must drop its write end: a pipe reports its end only when every copy is
            // closed, and later children would inherit this one, so Collect would wait on it.
            close(p[1]);
            fds.push_back(p[0]);
            children.push_back(pid);
        }
        // Reading comes before waiting. A worker blocks on a full pipe, so waiting for its exit
        // first could hang both sides.
        Collect(fds, take);
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A worker ended by a signal or with a code other than 0 may have left stages out, so
            // the run counts as failed even if the lines that came were readable.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "\nstage-bot: a worker ended abnormally (status %d)\n", status);
                badLine = true;
            }
        }
    }
    progress(true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (options.check) {
        size_t count = 0;
        for (auto& [stage, list] : problems)
            for (const std::string& p : list) {
                std::printf("stage %d: %s\n", stage, p.c_str());
                ++count;
            }
        std::printf("stage check: %zu stages, %zu problems in %zu stages (%.1f s)\n", options.stages.size(), count,
                    problems.size(), wall);
        // The whole chain of conditions decides between 1 and 0. The last one catches stages that
        // never reported done, which would otherwise pass as having no problems.
        return count || badLine || done != options.stages.size() ? 1 : 0;
    }

    std::vector<StageSummary> rows;
    for (auto& [key, s] : summaries) rows.push_back(s);
    // The map is ordered by stage and then policy. The report wants all stages of one policy
    // together, the policy with the higher enum value first.
    std::stable_sort(rows.begin(), rows.end(), [](const StageSummary& a, const StageSummary& b) {
        return a.policy != b.policy ? static_cast<int>(a.policy) > static_cast<int>(b.policy) : a.stage < b.stage;
    });
    // Lines from several workers arrive in no fixed order; sorting by policy, stage and seed makes
    // the file's order independent of the number of jobs.
    std::sort(attempts.begin(), attempts.end(), [](const AttemptResult& a, const AttemptResult& b) {
        if (a.policy != b.policy) return static_cast<int>(a.policy) > static_cast<int>(b.policy);
        return a.stage != b.stage ? a.stage < b.stage : a.seed < b.seed;
    });
    const std::map<int, CurveBand> curve =
        options.curve.empty() ? std::map<int, CurveBand>{} : LoadCurve(options.curve);
    const std::string summary = SummaryMarkdown(rows, curve, options);
    bool ok = !badLine;
    if (!options.out.empty()) {
        // &= evaluates its right side each time, so one failed file does not keep the others from
        // being written.
        ok &= WriteFile(options.out + "/bot_table.csv", TableCsv(rows, curve));
        ok &= WriteFile(options.out + "/bot_summary.md", summary);
    }
    if (!options.attempts.empty()) {
        std::string text = std::string(kAttemptHeader) + "\n";
        for (const AttemptResult& r : attempts) text += AttemptLine(r) + "\n";
        ok &= WriteFile(options.attempts, text);
    }
    // Printed even when no output folder was given or a file could not be written.
    std::fputs(summary.c_str(), stdout);
    std::printf("stage-bot: %zu stages, %zu attempts in %.1f s with %d jobs%s\n", rows.size(), attempts.size(), wall,
                jobs, options.out.empty() ? "" : (", table in " + options.out).c_str());
    return ok ? 0 : 1;
}
