#include <gtest/gtest.h>

#include "FlowSupport.h"

namespace {

using namespace flow;

// No screen change leads to the stage overview; --scene STAGEVIEW starts the game on it.
TEST(Flows_StageView, TheSceneOptionStartsOnTheOverviewOfTheAreas) {
    TempDir dir;
    GameOptions o;
    std::string error;
    ASSERT_TRUE(GameApp::ParseCommandLine(
        {"--headless", "--frames", "500", "--scene", "STAGEVIEW", "--set", "dataDir=" + dir.path.string(), "--set",
         "seed=7", "--set", "language=en", "--dump", dir / "out.json"},
        o, error))
        << error;
    ASSERT_EQ(GameApp::Run(o), 0);
    eng::Json dump = ReadDump(dir / "out.json");
    EXPECT_EQ(dump.value("scene", ""), "NONE") << "the overview has no screen value";
    const eng::Json* view = FindObject(dump["objects"], "StageViewScene");
    ASSERT_NE(view, nullptr);
    const eng::Json* root = FindObject((*view)["children"], "Root");
    ASSERT_NE(root, nullptr);
    // A new player: every area of the shipped table, the newest on top, the first one open.
    ASSERT_EQ((*root)["children"].size(), 24u);
    const eng::Json& bottom = (*root)["children"].back();
    EXPECT_EQ(FindObject(bottom["children"], "stageLevelText")->value("text", ""), "Level 1");
    EXPECT_EQ(FindObject(bottom["children"], "stageNameText")->value("text", ""), "Shrine Woods");
    EXPECT_FALSE(FindObject(bottom["children"], "RockImage")->value("active", true));
    EXPECT_TRUE(FindObject((*root)["children"][0]["children"], "RockImage")->value("active", false));
}

}  // namespace
