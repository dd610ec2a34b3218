#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PuzzleScreenBackendFixture.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

// Resident memory of this process, in KiB.
long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

size_t LiveObjects(const eng::World& world) {
    size_t n = 0;
    std::vector<const eng::Object*> open;
    for (const auto& root : world.roots()) open.push_back(root.get());
    while (!open.empty()) {
        const eng::Object* o = open.back();
        open.pop_back();
        ++n;
        for (const auto& child : o->children()) open.push_back(child.get());
    }
    return n;
}

int Turns() {
    const char* env = std::getenv("PUZZLE_SOAK_TURNS");
    const int turns = env ? std::atoi(env) : 0;
    return turns > 0 ? turns : 300;
}

// The real puzzle screen played turn after turn, a new stage 1 whenever one ends: memory and
// the live objects must level off.
class Puzzle_Soak : public PuzzleScreenBackendFixture {
protected:
    // The first swap of two plain neighbours that makes a line, as board cells.
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> FindMove() const {
        auto id = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= PuzzleMain::W || y >= PuzzleMain::H) return -1;
            BlockBase* b = main->BlockAt(x, y);
            return b ? b->GetBlockID() : -1;
        };
        std::vector<std::vector<int>> ids(PuzzleMain::W, std::vector<int>(PuzzleMain::H));
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) ids[x][y] = id(x, y);
        auto at = [&](int x, int y) {
            return x < 0 || y < 0 || x >= PuzzleMain::W || y >= PuzzleMain::H ? -1 : ids[x][y];
        };
        auto inLine = [&](int x, int y) {
            const int c = at(x, y);
            if (c < 1 || c > 6) return false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                int n = 1;
                for (int side : {1, -1})
                    for (int k = 1; at(x + dx * k * side, y + dy * k * side) == c; ++k) ++n;
                if (n >= 3) return true;
            }
            return false;
        };
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int a = at(x, y), b = at(x + dx, y + dy);
                    if (a < 1 || a > 6 || b < 1 || b > 6 || a == b) continue;
                    std::swap(ids[x][y], ids[x + dx][y + dy]);
                    const bool line = inLine(x, y) || inLine(x + dx, y + dy);
                    std::swap(ids[x][y], ids[x + dx][y + dy]);
                    if (line) return std::pair{std::pair{x, y}, std::pair{x + dx, y + dy}};
                }
        return std::nullopt;
    }
    bool Ready() const {
        return scene->gameState == GameState::PLAY && main->CheckPuzzleState(PuzzleState::READY) &&
               !main->IsBlockMoving();
    }
    bool Over() const { return scene->gameState == GameState::CLEAR || scene->gameState == GameState::GAMEOVER; }
    // The stage again from its start, as going home and back would.
    void Reopen() {
        world->DestroyImmediate(&scene->gameObject());
        Step(2);
        Open(1);
        ASSERT_TRUE(StepUntil([&] { return Ready(); }, 3000));
    }
};

TEST_F(Puzzle_Soak, TurnAfterTurnMemoryStaysFlat) {
    const int turns = Turns();
    const int sampleEvery = std::max(turns / 20, 10);
    Play();
    struct Sample {
        int turn;
        long kib;
        size_t objects;
    };
    std::vector<Sample> samples;
    int played = 0, stages = 1;
    while (played < turns) {
        if (!StepUntil([&] { return Ready() || Over(); }, 3000)) {
            // A board without a move shuffles; anything longer is a hang.
            ASSERT_TRUE(StepUntil([&] { return Ready() || Over(); }, 3000)) << "turn " << played;
        }
        if (Over()) {
            ASSERT_NO_FATAL_FAILURE(Reopen());
            ++stages;
            continue;
        }
        auto move = FindMove();
        if (!move) {
            Step(30);
            continue;
        }
        const auto [from, to] = *move;
        const eng::Vec2 at = PuzzleLayout::CellCanvas(from.first, from.second);
        eng::Input::PointerDown(at);
        Step();
        eng::Input::PointerUp(at + eng::Vec2{(to.first - from.first) * PuzzleLayout::kBlockSize,
                                             -(to.second - from.second) * PuzzleLayout::kBlockSize});
        Step();
        ++played;
        // The test's own log capture keeps every line; the game's log keeps its last lines only.
        log.lines.clear();
        if (played % sampleEvery == 0) {
            samples.push_back({played, ResidentKiB(), LiveObjects(*world)});
            std::fprintf(stderr, "soak: %d/%d turns, %d stages, %ld KiB, %zu objects\n", played, turns, stages,
                         samples.back().kib, samples.back().objects);
        }
    }
    ASSERT_GE(samples.size(), 4u);
    // After the first quarter everything is warm: pools filled, textures and sounds loaded.
    const Sample& warm = samples[samples.size() / 4];
    const Sample& last = samples.back();
    long peak = 0;
    for (const Sample& s : samples) peak = std::max(peak, s.kib);
    std::fprintf(stderr, "soak: %d turns over %d stages; memory %ld KiB warm, %ld KiB at the end, %ld KiB peak\n",
                 played, stages, warm.kib, last.kib, peak);
    EXPECT_LE(last.objects, warm.objects + 50) << "live objects keep growing";
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory aside on purpose: only the objects say something here.
#else
    EXPECT_LE(last.kib - warm.kib, 8 * 1024) << "memory keeps growing";
#endif
}

}  // namespace
