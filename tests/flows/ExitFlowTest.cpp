#include <gtest/gtest.h>

#include <string>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;

// 481 is past the last stage: no row, the path a player who clears the last row takes.
TEST(Flows_Exit, AStageThatCannotBeSetUpGoesHomeAndTheRunEndsCleanly) {
    TempDir dir;
    std::string args =
        "--headless --frames 600 --scene PUZZLE --stage 481 --set seed=7 --set dataDir=" + dir.path.string() +
        " --dump " + (dir / "out.json");
    // Under the sanitizers a handle released once too often shows here, at the exit.
    ASSERT_EQ(RunGame(args, dir), 0) << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(ReadDump(dir / "out.json").value("scene", ""), "HOME");
    std::string log = ReadFile(dir / "stdout.txt") + ReadFile(dir / "stderr.txt");
    EXPECT_NE(log.find("no stage row 481"), std::string::npos) << log;
}

}  // namespace
