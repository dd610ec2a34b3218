/*
 * Checks where Loggeer puts each line: in its own numbered, bounded list and in the platform log,
 * which CapturedLog records. The list and its counter are static, so the fixture resets the run
 * state around each test to make numbering start again at 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "foundation/support/Loggeer.h"

namespace {

struct Foundation_Loggeer : ::testing::Test {
    void SetUp() override { RunState::Reset(); }
    void TearDown() override { RunState::Reset(); }
    // Copies the lines into a vector so that a test can compare the whole list with a literal.
    std::vector<std::string> List() const { return {Loggeer::logList.begin(), Loggeer::logList.end()}; }
};

TEST_F(Foundation_Loggeer, LinesAreNumberedFromOneAndRedLinesKeepTheirMarkup) {
    CapturedLog log;
    Loggeer::DebugLog("a");
    Loggeer::DebugLogTextRed("b");
    EXPECT_EQ(List(), (std::vector<std::string>{"#1# a", "#2# <color=red>b</color>"}));
    // The platform log gets the text itself, markup included, without the number.
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"a", "<color=red>b</color>"}));
}

TEST_F(Foundation_Loggeer, ErrorLinesGoToTheErrorLogOnlyAndTakeNoNumber) {
    CapturedLog log;
    Loggeer::DebugLog("x");
    Loggeer::ErrorLog("boom");
    Loggeer::DebugLog("y");
    // The second line is #2#, not #3#, since the error between them does not advance the counter.
    EXPECT_EQ(List(), (std::vector<std::string>{"#1# x", "#2# y"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"boom"}));
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(Foundation_Loggeer, TakesStringsNumbersAndBools) {
    CapturedLog log;
    std::string s = "str";
    Loggeer::DebugLog(s);
    Loggeer::DebugLog(std::string_view("view"));
    Loggeer::DebugLog(42);
    Loggeer::DebugLog(-7L);
    Loggeer::DebugLog(1.5f);
    Loggeer::DebugLog(0.25);
    Loggeer::DebugLog(true);
    Loggeer::DebugLog('c');
    // A bool is written as "True", a char as the character rather than its code, and fractions
    // without trailing zeros.
    EXPECT_EQ(List(), (std::vector<std::string>{"#1# str", "#2# view", "#3# 42", "#4# -7", "#5# 1.5", "#6# 0.25",
                                                "#7# True", "#8# c"}));
}

TEST_F(Foundation_Loggeer, KeepsTheLastLinesAndTheNumberingGoesOn) {
    CapturedLog log;
    // With a limit of 5000 this logs 5003 lines, so the first three drop out and #4# becomes the
    // front. One more line then pushes out #4# as well.
    const int total = static_cast<int>(Loggeer::kMaxLines) + 3;
    for (int i = 1; i <= total; ++i) Loggeer::DebugLog("line" + std::to_string(i));
    ASSERT_EQ(Loggeer::logList.size(), Loggeer::kMaxLines);
    EXPECT_EQ(Loggeer::logList.front(), "#4# line4");
    EXPECT_EQ(Loggeer::logList.back(), "#5003# line5003");
    EXPECT_EQ(Loggeer::LineCount(), 5003u);
    Loggeer::DebugLog("next");
    EXPECT_EQ(Loggeer::logList.back(), "#5004# next");
    EXPECT_EQ(Loggeer::logList.front(), "#5# line5");
}

}  // namespace
