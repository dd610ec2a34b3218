#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FlowSupport.h"
#include "editor/EditorApp.h"

namespace {

using namespace flow;

// The stage editor as its own program, run in `dir` (its saves go to StageData/ there).
int RunEditor(const std::string& args, const TempDir& dir) {
    std::string cmd = "cd '" + dir.path.string() + "' && " + PUZZLE_EDITOR_EXE + " " + args + " >" +
                      (dir / "stdout.txt") + " 2>" + (dir / "stderr.txt");
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Flows_Editor, TheCommandLineTakesTheEnginesOptionsAndRefusesOthers) {
    EditorOptions o;
    std::string error;
    ASSERT_TRUE(EditorApp::ParseCommandLine(
        {"--headless", "--frames", "90", "--set", "seed=3", "--input", "in.txt", "--screenshot", "shot.png"}, o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.settings, std::vector<std::string>{"seed=3"});
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "shot.png");
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--frames"}, {"--frames", "x"}, {"--set", "seed"}, {"--scene", "HOME"}})
        EXPECT_FALSE(EditorApp::ParseCommandLine(bad, o, error)) << bad[0];
}

// A click on Save in a headless run: the board, filled at the start, lands in the working
// folder's StageData/ under the time's name, and the picture of the last frame is written.
TEST(Flows_Editor, AHeadlessRunSavesTheBoardInTheWorkingFolder) {
    TempDir dir;
    // The Save button's centre on the canvas.
    std::ofstream(dir / "input.txt") << "10 down 910 1690\n11 up 910 1690\n";
    std::string common = "--headless --set seed=3 --set dataDir=" + dir.path.string();
    ASSERT_EQ(RunEditor(common + " --frames 120 --input input.txt --screenshot shot.png", dir), 0)
        << ReadFile(dir / "stderr.txt");
    EXPECT_TRUE(fs::exists(dir.path / "shot.png"));
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(dir.path / "StageData")) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".txt");
    std::string text = ReadFile(saved[0].string());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 81);
    EXPECT_NE(ReadFile(dir / "stderr.txt").find("Save : StageData/"), std::string::npos);

    EXPECT_EQ(RunEditor("--frames", dir), 2);
    // An input script that would never end to read (as the game refuses it).
    EXPECT_EQ(RunEditor("--headless --frames 5 --input /dev/zero", dir), 2);
    EXPECT_NE(ReadFile(dir / "stderr.txt").find("--input /dev/zero: not a regular file"), std::string::npos);
    EXPECT_EQ(RunEditor("--help", dir), 0);
    EXPECT_NE(ReadFile(dir / "stdout.txt").find("--screenshot"), std::string::npos);
}

}  // namespace
