/*
 * Plays the whole game headless and judges each run by its exit code, its JSON dump and, for the
 * executable, its captured output. Some tests call GameApp::Run in this process with options from
 * Headless; others go through RunGame, which also covers the command line and the error messages.
 * Data lives in a TempDir that is deleted with its object, so a run and the reading of its files
 * must finish inside that scope. Runs that reuse a folder write to the same file names, so results
 * are read before the next run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;

// The settings are the same key=value strings that the command line takes after --set. The fixed
// seed keeps runs comparable, so frame numbers and positions found in one can be used in another.
GameOptions Headless(const TempDir& dir, int frames) {
    GameOptions o;
    o.headless = true;
    o.frames = frames;
    o.settings = {"dataDir=" + dir.path.string(), "seed=7"};
    o.dumpFile = dir / "out.json";
    return o;
}

TEST(Flows_Boot, FourHundredHeadlessFramesEndOnTheTitle) {
    TempDir dir;
    ASSERT_EQ(GameApp::Run(Headless(dir, 400)), 0);
    eng::Json dump = ReadDump(dir / "out.json");
    EXPECT_EQ(dump.value("frame", 0), 400);
    EXPECT_EQ(dump.value("scene", ""), "TITLE");
    const eng::Json* title = FindObject(dump["objects"], "TitleScene");
    ASSERT_NE(title, nullptr) << "the title screen is in the tree";
    EXPECT_TRUE(title->value("active", false));
    const eng::Json* cover = FindObject(dump["objects"], "FadeCanvas");
    ASSERT_NE(cover, nullptr);
    // A picture still active here would mean that the fade cover is still over the title.
    for (const auto& picture : (*cover)["children"]) EXPECT_FALSE(picture.value("active", true));
}

// Takes two runs: the first finds where the button is, the second replays the start and taps
// there. This way the test holds no coordinates of its own.
TEST(Flows_Boot, ATapOnAButtonReadFromTheDumpLeadsOn) {
    TempDir dir;
    // Started on the home screen, which is up by frame 300 (sounds, 2 s, the change).
    GameOptions o = Headless(dir, 460);
    o.scene = SceneName::HOME;
    ASSERT_EQ(GameApp::Run(o), 0);
    eng::Json dump = ReadDump(dir / "out.json");
    ASSERT_EQ(dump.value("scene", ""), "HOME");
    const eng::Json* shop = FindObject(dump["objects"], "ShopButton");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->contains("pos"));
    float x = (*shop)["pos"][0], y = (*shop)["pos"][1];

    // Frame 470 lies after the 460 frames of the first run, which showed the button in place. The
    // temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(dir / "taps.txt") << "# the shop button, where the dump put it\n470 down " << x << " " << y
                                    << "\n471 up " << x << " " << y << "\n";
    o.inputFile = dir / "taps.txt";
    // Leaves 149 frames after the release at 471 for the change to the shop.
    o.frames = 620;
    ASSERT_EQ(GameApp::Run(o), 0);
    EXPECT_EQ(ReadDump(dir / "out.json").value("scene", ""), "SHOP");
}

TEST(Flows_Boot, BrokenFilesInTheDataFolderStillLeadToTheTitle) {
    // A user settings file that is not JSON, and a save file that is not ours.
    for (const char* name : {"settings.json", "DefaultCompany.PuzzleGame.savedata.json"}) {
        // A folder per name, so each broken file is met alone and beside no save from the earlier
        // pass.
        TempDir dir;
        std::ofstream(dir / name) << "{garbage";
        ASSERT_EQ(GameApp::Run(Headless(dir, 400)), 0) << name;
        eng::Json dump = ReadDump(dir / "out.json");
        EXPECT_EQ(dump.value("scene", ""), "TITLE") << name;
        EXPECT_TRUE(dump.contains("player")) << name << ": a new record was made";
    }
}

TEST(Flows_Boot, TheExecutableEndsOnTheTitleAndRefusesAnUnknownSetting) {
    TempDir dir;
    std::string common = "--headless --set dataDir=" + dir.path.string() + " --set seed=7";
    ASSERT_EQ(RunGame(common + " --frames 400 --dump " + (dir / "out.json"), dir), 0) << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(ReadDump(dir / "out.json").value("scene", ""), "TITLE");

    EXPECT_EQ(RunGame(common + " --frames 1 --set noSuchSetting=1", dir), 2);
    // RunGame rewrites stderr.txt on every call, so this must be read before the next one.
    EXPECT_NE(ReadFile(dir / "stderr.txt").find("noSuchSetting"), std::string::npos);
    EXPECT_EQ(RunGame("--frames", dir), 2) << "a missing value is a usage error";
    EXPECT_EQ(RunGame("--help", dir), 0);
    // The help text is expected on standard output, unlike the refusals, which go to standard
    // error.
    EXPECT_NE(ReadFile(dir / "stdout.txt").find("--screenshot"), std::string::npos);
}

TEST(Flows_Boot, OddFilesInPlaceOfDataNeitherHangTheGameNorStopIt) {
    // `timeout`: a read that blocks must fail the test, not hang it.
    auto run = [](const std::string& args, const TempDir& dir) {
        // RunGame puts `timeout 60` before the command. When the time runs out that exits with
        // 124, which matches neither the 0 nor the 2 expected below.
        return RunGame("--headless --set seed=7 --set dataDir=" + dir.path.string() + " " + args, dir);
    };
    {
        // A FIFO as the user's settings and another as the save: both are set aside or ignored.
        TempDir dir;
        // Opening a FIFO for reading normally blocks until a writer opens it, and nothing here
        // ever writes.
        ASSERT_EQ(::mkfifo((dir / "settings.json").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((dir / "DefaultCompany.PuzzleGame.savedata.json").c_str(), 0600), 0);
        ASSERT_EQ(run("--frames 400 --dump " + (dir / "out.json"), dir), 0) << ReadFile(dir / "stderr.txt");
        eng::Json dump = ReadDump(dir / "out.json");
        EXPECT_EQ(dump.value("scene", ""), "TITLE");
        EXPECT_TRUE(dump.contains("player"));
        EXPECT_NE(ReadFile(dir / "stderr.txt").find("not a regular file"), std::string::npos);
    }
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "taps.fifo").c_str(), 0600), 0);
    // One byte more than 16 MiB, 16777217 in all. The '#' starts a comment in an input script, so
    // the size is what has to be refused, not the content.
    std::ofstream(dir / "huge.txt") << std::string((16 << 20) + 1, '#');
    // Pairs the arguments with a piece of the message they must produce. The two latency values
    // lie on either side of the range, one just below 0 and one at the largest 32-bit int.
    const std::pair<std::string, std::string> refused[] = {
        {"--input /dev/zero", "--input /dev/zero: not a regular file"},
        {"--input " + (dir / "taps.fifo"), "not a regular file"},
        {"--input " + (dir / "huge.txt"), "larger than the limit"},
        {"--input " + (dir / "missing.txt"), "No such file"},
        {"--set backendLatencyFrames=-1", "\"backendLatencyFrames\" must be from 0 to 600"},
        {"--set backendLatencyFrames=2147483647", "\"backendLatencyFrames\" must be from 0 to 600"},
    };
    for (const auto& [args, says] : refused) {
        // Exit code 2 marks a refused command line, so a run that ignored the bad option and
        // played its 10 frames to a normal end would fail here.
        EXPECT_EQ(run("--frames 10 " + args, dir), 2) << args;
        EXPECT_NE(ReadFile(dir / "stderr.txt").find(says), std::string::npos)
            << args << ": " << ReadFile(dir / "stderr.txt");
    }
}

TEST(Flows_Boot, SceneOptionStartsStraightOnThatScreen) {
    TempDir dir;
    GameOptions o = Headless(dir, 300);
    o.scene = SceneName::SHOP;
    ASSERT_EQ(GameApp::Run(o), 0);
    eng::Json dump = ReadDump(dir / "out.json");
    EXPECT_EQ(dump.value("scene", ""), "SHOP");
    // The scene name alone could be set before the screen is built, so its object is looked for as
    // well.
    EXPECT_NE(FindObject(dump["objects"], "ShopScene"), nullptr);
}

}  // namespace
