/*
 * Applies gimmicks by name and follows them until they are gone, in two settings. The first
 * fixture sets a gimmick controller beside a bare puzzle board and steps that world. The second
 * starts a SceneManager on one stage, touches through its tutorial, taps the block with ID 666 and
 * waits for the stage to come back. Tests keep a handle to what they apply, because it turns false
 * when the object goes while a raw pointer would dangle. A tutorial's hold on input is checked
 * through IsInputHeld, apart from puzzleState, and waits are counted in frames at sixty to the
 * second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PuzzleFixture.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/GimmickDescription.h"
#include "puzzle/screen/PuzzleGimmickController.h"
#include "puzzle/screen/PuzzleGimmickObject.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/StageEventController.h"

namespace {

// The shipped gimmicks (assets/Gimmick) on a board fixture.
class Puzzle_Gimmick : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        gimmicks = world.CreateObject("Gimmicks")->AddComponent<PuzzleGimmickController>();
        // The registry is filled here, before a test body runs, so ApplyGimmick can look names up
        // straight away. The first test expects this load to log its count exactly once.
        gimmicks->LoadGimmickObjectNow();
    }
    // Holds the pointer (off the board) until the page after `page` shows; then lets go.
    void TouchThroughPage(PuzzleGimmickObject* g) {
        eng::Input::PointerDown({540, 100});
        // The count is taken before any frame is stepped, so the wait below compares against the
        // pages present when the press began.
        size_t pages = g->pageList.size();
        // The gimmick goes in the frame its last page does.
        eng::Handle<PuzzleGimmickObject> h = eng::HandleOf(g);
        // The handle is tested first: once the gimmick has gone, reading its page list would touch
        // a destroyed object. The limit of 400 frames is about 6.7 s.
        StepUntil([&] { return !h || h->pageList.size() < pages; }, 400);
        // Letting go here gives the next call a fresh press rather than one long hold over several
        // pages.
        Release({540, 100});
    }
    // The page on show is the front of the list, and pages leave the list as they are done. The
    // empty check must come first, since front() on an empty vector is undefined.
    bool PageShown(PuzzleGimmickObject* g) const { return !g->pageList.empty() && g->pageList.front()->activeSelf(); }

    PuzzleGimmickController* gimmicks = nullptr;
};

TEST_F(Puzzle_Gimmick, TheRegistryHoldsEveryGimmickOfTheFolder) {
    EXPECT_EQ(LogsWith("Find PuzzleGimmick : 4"), 1);
    for (const char* name : {"Gimmick_Kao2Hell", "Gimmick_Fireworks", "Tutorial_Boss", "Tutorial_Hell"})
        EXPECT_EQ(gimmicks->dictionaryGimmick.count(name), 1u) << name;

    // Both lookups return null, and only the log tells them apart: "None" stays silent, while an
    // unknown name is reported.
    EXPECT_EQ(gimmicks->ApplyGimmick("None"), nullptr);
    EXPECT_EQ(LogsWith("Not found gimmick"), 0) << "None is the row without a gimmick";
    EXPECT_EQ(gimmicks->ApplyGimmick("Gimmick_Missing"), nullptr);
    EXPECT_EQ(LogsWith("Not found gimmick : Gimmick_Missing"), 1);

    // Descriptions that cannot make a gimmick stay out of the registry.
    EXPECT_FALSE(GimmickDescription::Parse("Broken", "{not json"));
    EXPECT_FALSE(GimmickDescription::Parse("Odd", R"({"gimmickType": 7})"));
    EXPECT_FALSE(GimmickDescription::Parse("NoType", R"({"waitTime": 1})"));
    // The type and the name are valid, so parsing succeeds and the bad parts are repaired one by
    // one: the wait of 1e9 comes out at no more than 30, and of the two page names only "page_1"
    // is kept.
    std::optional<GimmickDescription> d =
        GimmickDescription::Parse("Ok", R"({"gimmickType": 1, "waitTime": 1e9, "pages": ["page_1", "../x"]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gimmickType, GimmickObjectType::Tutorial);
    EXPECT_EQ(d->fileNameSE, "gimmick_glassbreak") << "the default sound";
    EXPECT_LE(d->waitTime, 30.f) << "a wait that would hold a page for ever is bounded";
    EXPECT_EQ(d->pages, std::vector<std::string>{"page_1"}) << "a path-like page name is dropped";
}

TEST_F(Puzzle_Gimmick, TheHellGimmickPlaysItsShowAndRemovesItself) {
    Board({"~~~~~~~~~"});
    PuzzleGimmickObject* g = gimmicks->ApplyGimmick("Gimmick_Kao2Hell");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gimmickType, GimmickObjectType::Effect);
    EXPECT_FLOAT_EQ(g->waitTime, 6.0f);
    eng::Handle<PuzzleGimmickObject> h = eng::HandleOf(g);
    EXPECT_NE(g->gameObject().Find("kao_hell"), nullptr);
    EXPECT_NE(g->gameObject().Find("banner"), nullptr);
    EXPECT_FALSE(main->IsInputHeld()) << "an effect holds nothing";
    // 350 frames are about 5.83 s, just short of the 6 s wait. The 15 more below make 365, about
    // 6.08 s, just past it.
    Step(350);
    EXPECT_TRUE(h) << "still playing at 5.8 s";
    Step(15);
    EXPECT_FALSE(h) << "gone once its 6 s are over";
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
}

// A tutorial holds the input with its own flag and never forces the puzzle state.
TEST_F(Puzzle_Gimmick, ATutorialHoldsTheInputPageByPageAndLetsGo0point6SecondsAfterItsLastPage) {
    // The character's index in the string is the column, so the "|" at index 4 puts the rocket, ID
    // 12, at cell (4, 0), which is tapped both during and after the tutorial.
    Board({"~~~~|~~~~"});
    PuzzleGimmickObject* g = gimmicks->ApplyGimmick("Tutorial_Boss");
    ASSERT_NE(g, nullptr);
    eng::Handle<PuzzleGimmickObject> h = eng::HandleOf(g);
    ASSERT_EQ(g->pageList.size(), 3u);
    EXPECT_TRUE(main->IsInputHeld());
    EXPECT_EQ(main->puzzleState, PuzzleState::READY) << "the state is left alone";
    Step();
    EXPECT_TRUE(PageShown(g)) << "the first page, a frame after the start";

    // A touch held from the start does not skip the page before its wait.
    eng::Input::PointerDown({540, 100});
    // 40 frames are about 0.67 s, and the list must still hold all three pages after them.
    Step(40);
    EXPECT_EQ(g->pageList.size(), 3u);
    Release({540, 100});
    // The board takes no touch meanwhile.
    Tap(4, 0);
    Step(2);
    // A rocket that had taken the tap would have fired and left the cell, so finding ID 12 still
    // there shows that the tap was dropped.
    EXPECT_EQ(IdAt(4, 0), 12);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);

    TouchThroughPage(g);
    EXPECT_EQ(g->pageList.size(), 2u);
    EXPECT_TRUE(PageShown(g));
    TouchThroughPage(g);
    TouchThroughPage(g);
    // The hold on input outlasts the gimmick object, so the handle is already false here while
    // IsInputHeld is still true.
    Step(2);
    EXPECT_FALSE(h) << "gone after its last page";
    EXPECT_TRUE(main->IsInputHeld()) << "held a little longer";
    int frames = StepUntil([&] { return !main->IsInputHeld(); }, 100);
    // 0.6 s is 36 frames and two were stepped above, which leaves 34. The margin of 3 allows for
    // the frame in which the page went.
    EXPECT_NEAR(frames, 34, 3) << "0.6 s after the last page";
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);

    Tap(4, 0);
    Settle();
    EXPECT_NE(IdAt(4, 0), 12) << "the rocket fires once the tutorial has gone";
}

TEST_F(Puzzle_Gimmick, ATutorialDuringAMoveLeavesTheMoveAlone) {
    Board({"~~~~~~~~~"});
    // A move in progress, waiting on a timer.
    main->ChangePuzzleState(PuzzleState::NONE);
    PuzzleGimmickObject* g = gimmicks->ApplyGimmick("Tutorial_Hell");
    ASSERT_NE(g, nullptr);
    TouchThroughPage(g);
    TouchThroughPage(g);
    // 60 frames outlast the 36 for which the hold lingers after the last page, so a READY set on
    // letting go would show by now.
    Step(60);
    EXPECT_FALSE(main->IsInputHeld());
    EXPECT_EQ(main->puzzleState, PuzzleState::NONE) << "no READY forced into the move";
}

TEST_F(Puzzle_Gimmick, ATutorialRemovedBeforeItsLastPageLetsGo) {
    Board({"~~~~~~~~~"});
    PuzzleGimmickObject* g = gimmicks->ApplyGimmick("Tutorial_Hell");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(main->IsInputHeld());
    // The object goes without its pages having been touched through, and the hold must end within
    // one frame, without the 0.6 s delay of a normal finish.
    world.Destroy(&g->gameObject());
    Step();
    EXPECT_FALSE(main->IsInputHeld());
}

// While the hell-stage flag is set, a Hell block's effect does nothing: no free restart.
TEST_F(Puzzle_Gimmick, AHellBlockSwitchesOnlyAStageThatIsNotHellYet) {
    for (bool hell : {false, true}) {
        SCOPED_TRACE(hell ? "hell stage" : "normal stage");
        UserData::hellStageFlag = hell;
        // The first round leaves its blocks behind, so the whole board is emptied before the
        // second layout is put down.
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
        // The round without the flag ends in HELL. Without this reset the second round's tap would
        // meet that state and not the READY a player would have.
        main->puzzleState = PuzzleState::READY;
        Board({"~~~~H~~~~"});
        Tap(4, 0);
        Settle();
        EXPECT_EQ(main->puzzleState, hell ? PuzzleState::READY : PuzzleState::HELL);
        // The flag keeps the value set above even when the state has gone to HELL, so on this bare
        // board the block's effect alone does not set it.
        EXPECT_EQ(UserData::hellStageFlag, hell) << "only a clear clears the flag";
    }
}

// The whole shell on the shipped hell stage: its tutorial, the Hell block, the hell gimmick and
// the reload as its hell variant, where the Hell block does nothing.
class Puzzle_HellSwitch : public ::testing::Test {
protected:
    // The world is made current and the templates and the scene are registered before the
    // SceneManager is instantiated from them. The fixed seed makes random draws repeat from run to
    // run.
    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::GameRng().Seed(4242);
        RegisterShellTemplates();
        RegisterPuzzleScene();
        world->CreateObject("UserData")->AddComponent<UserData>();
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        manager->startSceneName = SceneName::PUZZLE;
        manager->startStageID = kHellStage;
    }
    void TearDown() override {
        // The world is a unique_ptr so that it can be destroyed here, with its components, before
        // the run state is reset.
        world.reset();
        RunState::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Input::BeginFrame();
            eng::EventSystem::Process(*world);
            world->Step();
        }
    }
    // The cast gives null both when there is no scene and when the current one is of another kind,
    // so callers must test the result.
    PuzzleScene* Current() const { return dynamic_cast<PuzzleScene*>(manager->currentScene.Get()); }
    // Until play has started and the stage's tutorial has been touched through.
    PuzzleScene* PlayPastTheTutorial() {
        for (int i = 0; i < 1500 && !(Current() && Current()->gameState == GameState::PLAY); ++i) Step();
        PuzzleScene* s = Current();
        if (!s) return nullptr;
        PuzzleMain* m = s->puzzleMain.Get();
        // The stage's turn-0 rows come with READY, after the help items.
        for (int i = 0; i < 300 && !m->IsInputHeld(); ++i) Step();
        // The talk is recorded before any page is touched, while its first line is still being
        // typed. The text is copied because typedText goes on changing.
        talkAtStart = world->FindFirst<StageEventController>();
        if (talkAtStart) {
            typedAtStart = talkAtStart->typedText;
            charaAtStart = talkAtStart->currentCharaName;
            if (eng::Animator* a = talkAtStart->currentAnimator.Get()) faceAtStart = a->GetInteger("CHR_FaceState");
        }
        // Each round presses for 70 frames and lets go for 5, so each page gets a press of its
        // own. The loop ends early once input is free, and four rounds are the limit.
        for (int page = 0; page < 4 && m->IsInputHeld(); ++page) {
            eng::Input::PointerDown({540, 100});
            Step(70);
            eng::Input::PointerUp({540, 100});
            Step(5);
        }
        for (int i = 0; i < 600 && (m->IsInputHeld() || m->puzzleState != PuzzleState::READY || m->IsBlockMoving());
             ++i)
            Step();
        return s;
    }
    // The Hell block's cell (it may have fallen from where the board file put it).
    static bool FindLantern(PuzzleMain* m, int& x, int& y) {
        // The outputs are the loop counters themselves: on a find they stop at the cell, and on a
        // miss they are left at W and H, off the board, so they may be used only after a true
        // result.
        for (x = 0; x < PuzzleMain::W; ++x)
            for (y = 0; y < PuzzleMain::H; ++y)
                if (BlockBase* b = m->BlockAt(x, y); b && b->GetBlockID() == kLanternID) return true;
        return false;
    }
    void TapCell(int x, int y) {
        eng::Vec2 at = PuzzleLayout::CellCanvas(x, y);
        eng::Input::PointerDown(at);
        Step();
        eng::Input::PointerUp(at);
        Step();
    }

    static constexpr int kHellStage = 35;
    static constexpr int kLanternID = 666;
    // The talk as the stage's tutorial started.
    StageEventController* talkAtStart = nullptr;
    std::string typedAtStart, charaAtStart;
    int faceAtStart = 0;
    SaveSandbox sandbox;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    SceneManager* manager = nullptr;
};

TEST_F(Puzzle_HellSwitch, AHellBlockReloadsTheStageAsItsHellVariantWhereItDoesNothing) {
    PuzzleScene* first = PlayPastTheTutorial();
    ASSERT_NE(first, nullptr);
    eng::Handle<PuzzleScene> firstScreen = eng::HandleOf(first);
    PuzzleMain* main = first->puzzleMain.Get();
    ASSERT_EQ(main->stageID, kHellStage);
    ASSERT_NE(talkAtStart, nullptr);
    std::string line = Localize::GetText("EVENT_035_01");
    // An empty string is a prefix of any line, so the prefix test below would prove nothing
    // without this check.
    EXPECT_FALSE(typedAtStart.empty());
    // rfind from position 0 can match only at the start, so 0 means the typed text begins the full
    // line, as "Hel" begins "Hello".
    EXPECT_EQ(line.rfind(typedAtStart, 0), 0u) << "the start's first line, being typed: " << typedAtStart;
    EXPECT_EQ(charaAtStart, "Kao");
    EXPECT_EQ(faceAtStart, 10) << "with its face";
    ASSERT_FALSE(main->IsInputHeld()) << "the stage's tutorial was touched through";
    EXPECT_EQ(first->gameState, GameState::PLAY);
    int x = 0, y = 0;
    ASSERT_TRUE(FindLantern(main, x, y)) << "the hell stage's board holds the Hell block";

    TapCell(x, y);
    for (int i = 0; i < 60 && first->gameState == GameState::PLAY; ++i) Step();
    EXPECT_EQ(first->gameState, GameState::POUSE);
    EXPECT_TRUE(UserData::hellStageFlag);
    EXPECT_NE(world->FindObject("Gimmick_Kao2Hell"), nullptr) << "the hell gimmick plays";

    // Both conditions are needed: the old screen must be destroyed and a puzzle scene must be
    // current, or the old scene could be taken for the reloaded one.
    for (int i = 0; i < 1500 && (firstScreen || !Current()); ++i) Step();
    PuzzleScene* second = PlayPastTheTutorial();
    ASSERT_NE(second, nullptr);
    PuzzleMain* hellMain = second->puzzleMain.Get();
    EXPECT_EQ(hellMain->stageID, kHellStage) << "the same stage";
    EXPECT_TRUE(UserData::hellStageFlag);
    EXPECT_EQ(hellMain->turnLimit, 28) << "with full turns";
    ASSERT_TRUE(FindLantern(hellMain, x, y));

    TapCell(x, y);
    // The first switch had at most 60 frames to leave PLAY. 240 give a second one ample time to
    // show itself.
    Step(240);
    EXPECT_EQ(second->gameState, GameState::PLAY) << "no second switch, no free restart";
    EXPECT_NE(hellMain->puzzleState, PuzzleState::HELL);
    EXPECT_TRUE(UserData::hellStageFlag);
}

}  // namespace
