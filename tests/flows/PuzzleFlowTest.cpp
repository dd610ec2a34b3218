/*
 * Runs stage 1 headless through GameApp three times on one data folder and compares the JSON
 * dumps. The first run shows the opening board, from which a swipe is chosen and written to an
 * input file; the second plays it, and the third repeats it. The swipe only fits the later runs
 * because the fixed seed gives them the same opening board.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;

// Stage 1 straight from the command line, headless, with a fixed seed.
GameOptions PuzzleRun(const TempDir& dir, int frames, const std::string& dump) {
    GameOptions o;
    o.headless = true;
    o.frames = frames;
    o.settings = {"dataDir=" + dir.path.string(), "seed=7"};
    o.scene = SceneName::PUZZLE;
    o.stage = 1;
    o.dumpFile = dir / dump;
    return o;
}

TEST(Flows_Puzzle, ASwipeReadFromTheDumpScoresSpendsATurnAndReplaysTheSame) {
    TempDir dir;
    // The board is up and playing well before frame 460 (sounds, 2 s, cover, set-up, fade).
    ASSERT_EQ(GameApp::Run(PuzzleRun(dir, 460, "start.json")), 0);
    eng::Json start = ReadDump(dir / "start.json");
    ASSERT_EQ(start.value("scene", ""), "PUZZLE");
    ASSERT_TRUE(start.contains("puzzle"));
    const eng::Json& before = start["puzzle"];
    ASSERT_EQ(before.value("gameState", ""), "PLAY");
    ASSERT_EQ(before.value("puzzleState", ""), "READY");
    EXPECT_EQ(before.value("stageID", 0), 1);
    EXPECT_EQ(before.value("star", -1), 0);
    ASSERT_EQ(before["board"].size(), 81u);
    int turns = before.value("turnLimit", 0);
    ASSERT_GT(turns, 0);
    EXPECT_EQ(before.value("score", -1), 0);

    auto swap = FindMatchingSwap(ReadBoard(before));
    ASSERT_TRUE(swap) << "stage 1 starts with a move";
    auto [from, to] = *swap;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the game reads it. The swipe starts at frame 470, after the board was dumped at 460, and
    // passes the midpoint: from x 300 to 420 it moves through 360.
    std::ofstream(dir / "swipe.txt") << "# a swipe from one cell to its neighbour\n"
                                     << "470 down " << from.cx << " " << from.cy << "\n"
                                     << "471 move " << (from.cx + to.cx) / 2 << " " << (from.cy + to.cy) / 2 << "\n"
                                     << "472 up " << to.cx << " " << to.cy << "\n";

    // A whole turn, cascades included, ends well within 7 s.
    GameOptions played = PuzzleRun(dir, 900, "played.json");
    played.inputFile = dir / "swipe.txt";
    ASSERT_EQ(GameApp::Run(played), 0);
    // Held by value, because the dump returned by ReadDump is a temporary that ends with this
    // statement.
    eng::Json after = ReadDump(dir / "played.json")["puzzle"];
    EXPECT_EQ(after.value("puzzleState", ""), "READY");
    EXPECT_EQ(after.value("gameState", ""), "PLAY");
    EXPECT_GT(after.value("score", 0), 0);
    EXPECT_EQ(after.value("turnLimit", 0), turns - 1);
    EXPECT_NE(after["board"], before["board"]);

    // The same seed and the same input: the same board, score and turns.
    GameOptions again = played;
    // Only the dump name differs from the played run.
    again.dumpFile = dir / "again.json";
    ASSERT_EQ(GameApp::Run(again), 0);
    eng::Json replay = ReadDump(dir / "again.json")["puzzle"];
    EXPECT_EQ(replay["board"], after["board"]);
    // The two defaults differ, so a score missing from both dumps compares as -1 with -2 and fails
    // instead of passing as equal.
    EXPECT_EQ(replay.value("score", -1), after.value("score", -2));
    EXPECT_EQ(replay.value("turnLimit", -1), after.value("turnLimit", -2));
}

}  // namespace
