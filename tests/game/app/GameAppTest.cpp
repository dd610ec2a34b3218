/*
 * Checks the command line parser from both sides: one long line that must fill the option fields,
 * and a table of broken lines that must each be refused with a message quoting the faulty word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"

namespace {

TEST(Foundation_GameApp, ReadsEveryOptionOfTheCommandLine) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(GameApp::ParseCommandLine(
        {"--headless", "--frames", "400", "--set", "seed=7", "--set", "language=ja", "--input", "in.txt", "--dump",
         "out.json", "--screenshot", "shot.png", "--scene", "PUZZLE", "--stage", "12"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 400);
    // --set may be repeated; its values stay whole "key=value" strings in the order given.
    EXPECT_EQ(o.settings, (std::vector<std::string>{"seed=7", "language=ja"}));
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.dumpFile, "out.json");
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.scene, SceneName::PUZZLE);
    EXPECT_EQ(o.stage, 12);
    EXPECT_FALSE(o.help);
}

TEST(Foundation_GameApp, RefusesABadCommandLineNamingWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // The text the error must contain: the option itself when its value is missing or the
        // option is unknown, otherwise the rejected value, such as "ten" for --frames.
        const char* named;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames"},    {{"--frames", "ten"}, "ten"}, {{"--frames", "-5"}, "-5"},
        {{"--set", "seed"}, "seed"},   {{"--set", "=7"}, "=7"},      {{"--scene", "title"}, "title"},
        {{"--scene", "NONE"}, "NONE"}, {{"--stage", "0"}, "0"},      {{"--fullscreen"}, "--fullscreen"},
    };
    for (const Case& c : cases) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(GameApp::ParseCommandLine(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
