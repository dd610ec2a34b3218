#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/ui/ConfirmModal.h"
#include "input/Input.h"
#include "ui/Canvas.h"

// Readable answers in failure messages.
inline void PrintTo(Process p, std::ostream* os) {
    static const char* const kNames[] = {"NOW", "FAILED", "COMPLETED"};
    *os << kNames[static_cast<int>(p)];
}

namespace {

struct Foundation_ConfirmModal : ::testing::Test {
    CapturedLog log;  // pictures still being drawn log once each; keep them quiet
    eng::World world;
    eng::Object* root = nullptr;
    ConfirmModal* modal = nullptr;
    std::vector<Process> answers;

    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        RegisterConfirmModalTemplate();
        root = world.Instantiate("ConfirmModal");
        ASSERT_NE(root, nullptr);
        modal = root->GetComponent<ConfirmModal>();
        ASSERT_NE(modal, nullptr);
    }
    void TearDown() override { RunState::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    void Yes() { modal->yesButton->onClick.Invoke(); }
    void No() { modal->noButton->onClick.Invoke(); }
    void OpenWithHandler() {
        modal->Open();
        modal->Handler = [this](Process p) { answers.push_back(p); };
    }
    // A press and release at a canvas point, delivered as one frame's input.
    void Tap(eng::Vec2 at) {
        eng::Input::PointerDown(at);
        eng::Input::PointerUp(at);
        eng::Input::BeginFrame();
        eng::EventSystem::Process(world);
        world.Step();
    }
};

TEST_F(Foundation_ConfirmModal, TemplateIsAnInactiveDialogAboveTheScreens) {
    EXPECT_FALSE(root->activeSelf());
    auto* canvas = root->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingLayer, ConfirmModal::kSortingLayer);
    EXPECT_EQ(canvas->sortingOrder, ConfirmModal::kSortingOrder);
    ASSERT_TRUE(modal->title && modal->message && modal->yesButton && modal->noButton && modal->clipBoard &&
                modal->windowRect);
    EXPECT_FALSE(modal->clipBoard->activeSelf());
    EXPECT_EQ(modal->resault, Process::NOW);
    // The dim is not the scaled panel: it covers the screen during the whole animation.
    EXPECT_NE(root->Find("Blocker"), nullptr);
    EXPECT_EQ(modal->windowRect.Get(), root->Find("Window"));
    // Built at start-up, before the language is known: the layout holds the Japanese captions
    // and the English ones come in when the dialog first shows on an English device.
    EXPECT_EQ(root->Find("Window/YesButton/Label")->GetComponent<eng::Text>()->text, "はい");
    UserData::language = SystemLanguage::English;
    modal->Open();
    world.Step();
    EXPECT_EQ(root->Find("Window/YesButton/Label")->GetComponent<eng::Text>()->text, "Yes");
    EXPECT_EQ(root->Find("Window/NoButton/Label")->GetComponent<eng::Text>()->text, "No");
}

TEST_F(Foundation_ConfirmModal, TheFirstPressWins) {
    struct Case {
        bool firstYes, secondYes;
        Process expected;
    };
    const Case cases[] = {{true, false, Process::COMPLETED},
                          {false, true, Process::FAILED},
                          {true, true, Process::COMPLETED},
                          {false, false, Process::FAILED}};
    for (const Case& c : cases) {
        answers.clear();
        OpenWithHandler();
        c.firstYes ? Yes() : No();
        c.secondYes ? Yes() : No();
        EXPECT_EQ(modal->resault, c.expected);
        Frames(3);
        EXPECT_EQ(answers, std::vector<Process>{c.expected});
        modal->Close();
        Frames(6);
    }
}

TEST_F(Foundation_ConfirmModal, HandlerRunsOnceByTheNextFrame) {
    OpenWithHandler();
    Frames(2);
    EXPECT_TRUE(answers.empty()) << "nothing is answered before a press";
    No();
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, std::vector<Process>{Process::FAILED});
    Frames(10);
    EXPECT_EQ(answers.size(), 1u);
    // The dialog stays up until the caller closes it.
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(Foundation_ConfirmModal, ATapOnTheYesButtonAnswersAndTheDimAnswersNothing) {
    OpenWithHandler();
    Frames(4);
    ASSERT_EQ(modal->windowRect->transform.scale.x, 1.f);
    // The canvas centre is (540, 960); the yes button sits 200 left and 210 below it.
    Tap({540, 80});
    EXPECT_EQ(modal->resault, Process::NOW);
    Tap({340, 1170});
    EXPECT_EQ(answers, std::vector<Process>{Process::COMPLETED});
}

TEST_F(Foundation_ConfirmModal, ReopenedItAnswersOncePerOpening) {
    // Each opening comes while the previous close still runs, so nothing is ended by the dialog
    // going inactive: only Open and Close can stop an old watch.
    // 1: the polling use. The caller reads the answer and closes in the same frame, before the
    // watch looks; a watch left running would answer the next opening a second time.
    modal->Open();
    Yes();
    ASSERT_EQ(modal->resault, Process::COMPLETED);
    modal->Close();
    EXPECT_EQ(modal->resault, Process::NOW);
    Frames(2);
    ASSERT_TRUE(root->activeSelf());

    // 2: a handler; the caller closes afterwards.
    OpenWithHandler();
    EXPECT_EQ(modal->resault, Process::NOW) << "each opening starts unanswered";
    No();
    Frames(1);
    EXPECT_EQ(answers, std::vector<Process>{Process::FAILED});
    modal->Close();
    Frames(1);

    // 3: a handler that closes the dialog itself; a press after it ran is dropped.
    modal->Open();
    modal->Handler = [this](Process p) {
        answers.push_back(p);
        modal->Close();
    };
    Yes();
    Frames(1);
    No();
    Frames(8);
    EXPECT_EQ(answers, (std::vector<Process>{Process::FAILED, Process::COMPLETED}));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(modal->yesButton->onClick.Count(), 1u) << "buttons are bound once";
    EXPECT_EQ(modal->noButton->onClick.Count(), 1u);
}

TEST_F(Foundation_ConfirmModal, CloseForgetsTheAnswerTheHandlerAndTheCopyWidget) {
    OpenWithHandler();
    modal->OpenClipBoard("ID", "ab12cd34");
    EXPECT_TRUE(modal->clipBoard->activeSelf());
    EXPECT_EQ(modal->clipBoard->Find("parameterNameText")->GetComponent<eng::Text>()->text, "ID");
    EXPECT_EQ(modal->clipBoard->Find("parameterText")->GetComponent<eng::Text>()->text, "ab12cd34");
    Yes();
    modal->Close();
    EXPECT_EQ(modal->resault, Process::NOW);
    EXPECT_FALSE(static_cast<bool>(modal->Handler));
    EXPECT_FALSE(modal->clipBoard->activeSelf());
    Frames(6);
    EXPECT_TRUE(answers.empty()) << "a close before the watch looked answers nothing";
}

TEST_F(Foundation_ConfirmModal, ChangeButtonMakesAOneButtonNotice) {
    modal->Open();
    modal->ChangeButton(false);
    EXPECT_TRUE(modal->yesButton->gameObject().activeSelf());
    EXPECT_FALSE(modal->noButton->gameObject().activeSelf());
    modal->ChangeButton(true);
    EXPECT_TRUE(modal->noButton->gameObject().activeSelf());
}

}  // namespace
