/*
 * Turns a panel holding a DebugLogView on and off and reads the lines it creates under the content
 * object. The first line appears when the panel is enabled and each world step adds one more.
 * SetUp resets the run state before it logs a, b and c, so the numbering expected by the tests
 * starts at #1#.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/DebugLogView.h"
#include "ui/Text.h"

namespace {

struct Foundation_DebugLogView : ::testing::Test {
    CapturedLog log;
    eng::World world;
    eng::Object* panel = world.CreateObject("DebugPanel");
    eng::Object* content = world.CreateObject("Content", panel);
    DebugLogView* view = nullptr;

    void SetUp() override {
        RunState::Reset();
        Loggeer::DebugLog("a");
        Loggeer::DebugLogTextRed("b");
        Loggeer::DebugLog("c");
        // Inactive before the view is added, so the listing cannot start until root is set.
        panel->SetActive(false);
        view = panel->AddComponent<DebugLogView>();
        view->root = content->handle();
    }
    void TearDown() override { RunState::Reset(); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        // A destroyed child stays in the list until the end of the frame, so those waiting for
        // removal are not counted as shown.
        for (auto& child : content->children())
            if (!child->IsDestroyPending())
                if (auto* t = child->GetComponentInChildren<eng::Text>(true)) texts.push_back(t->text);
        return texts;
    }
};

TEST_F(Foundation_DebugLogView, ListsTheLinesHeldAtEnableOnePerFrame) {
    panel->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"#1# a"}));
    world.Step();
    // Logged during the listing: not part of it.
    Loggeer::DebugLog("late");
    world.Step();
    world.Step();
    // The steps have listed b and c by now; the spare ones give "late" its chance to appear
    // wrongly.
    world.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"#1# a", "#2# <color=red>b</color>", "#3# c"}));
    EXPECT_EQ(view->logObjList.size(), 3u);
    for (auto& line : view->logObjList) EXPECT_TRUE(line && line->activeInHierarchy());
}

TEST_F(Foundation_DebugLogView, DisablingMidListingStopsAndRemovesTheLines) {
    panel->SetActive(true);
    world.Step();
    ASSERT_EQ(Shown().size(), 2u);
    // Copied because disabling empties the view's own list. The handles turn false once their
    // objects are gone.
    std::vector<eng::Handle<eng::Object>> made = view->logObjList;

    panel->SetActive(false);
    EXPECT_TRUE(view->logObjList.empty());
    world.Step();
    for (auto& line : made) EXPECT_FALSE(line) << "destroyed at the end of the frame";
    EXPECT_TRUE(content->children().empty());
    // A listing still running would add its next line in this step.
    world.Step();
    EXPECT_TRUE(content->children().empty()) << "the listing stopped";

    // Enabled again, it lists the whole log from the first line.
    panel->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"#1# a"}));
}

TEST_F(Foundation_DebugLogView, FillsTheTextInsideALineTemplate) {
    // The template's root is inactive and its text sits in a child, so the view must switch the
    // line on and search below it.
    eng::Templates::Register("TestLogLine", [](eng::World& w, eng::Object* parent) {
        eng::Object* line = w.CreateObject("Line", parent);
        line->SetActive(false);
        w.CreateObject("Label", line)->AddComponent<eng::Text>();
        return line;
    });
    view->logTextTemplate = "TestLogLine";
    panel->SetActive(true);
    ASSERT_EQ(content->children().size(), 1u);
    eng::Object* line = content->children()[0].get();
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(line->Find("Label")->GetComponent<eng::Text>()->text, "#1# a");
}

}  // namespace
