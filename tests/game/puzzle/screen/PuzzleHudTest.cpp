/*
 * Tests the HUD's turn warning, star gauge and board shake without the full puzzle screen. The
 * fixture builds the objects the HUD's handles point at and keeps a star gauge of its own, which
 * decides the stars while the HUD draws them. A new stage must reach both, and at a turn end the
 * gauge is updated before the HUD reads it. Time passes only through world steps, so delays are
 * checked as frame counts at 60 a second. Sounds are counted from the log, which is why tests with
 * several cases clear it between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// The HUD on a bare world: just the objects its fields point at, and a sound manager without
// clips, whose "NotFound SE" lines tell which sounds were asked for.
class Puzzle_Hud : public ::testing::Test {
protected:
    // The world is made current before anything is created in it. Stars, banner and tint start
    // hidden, so one that shows later was switched on by the HUD, and the board starts at its rest
    // position, from which the shake is measured.
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        world.CreateObject("Sound")->AddComponent<SoundManager>();
        eng::Object* root = world.CreateObject("Hud");
        ui = root->AddComponent<PuzzleSceneUI>();
        ui->turnText = eng::HandleOf(world.CreateObject("Turns", root)->AddComponent<eng::Text>());
        ui->starGauge = eng::HandleOf(world.CreateObject("Gauge", root)->AddComponent<eng::Image>());
        for (size_t i = 0; i < ui->starImageObj.size(); ++i)
            ui->starImageObj[i] = Hidden("Star" + std::to_string(i + 1), root);
        board = world.CreateObject("Board", root);
        board->transform.position = PuzzleSceneUI::kBoardRest;
        ui->boardImageRect = board->handle();
        ui->turnStirUpObj = Hidden("Banner", root);
        ui->turnStirUpScreenObj = Hidden("Tint", root);
    }
    void TearDown() override { RunState::Reset(); }

    eng::Handle<eng::Object> Hidden(const std::string& name, eng::Object* parent) {
        eng::Object* o = world.CreateObject(name, parent);
        o->SetActive(false);
        return o->handle();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
    // A new stage: the board's gauge and the HUD take its border.
    void Border(int starBorder) {
        StageData row;
        row.stageID = 1;
        row.starBorder = starBorder;
        // Gauge and HUD each keep their own star count, so both need the same row; with only one
        // reset, their counts would part at the next turn end.
        gauge.SetStarGaugeData(row.starBorder, row.stageID);
        ui->SetStarGaugeData(row);
    }
    // A turn end: the board's gauge takes the score, the HUD shows it.
    void TurnEnd(int score) {
        // The order matters: the HUD takes its values from the gauge, so calling it first would
        // show the previous turn's stars.
        gauge.UpdateStarGauge(score);
        ui->UpdateStarGauge(gauge);
    }
    // Each request for a missing clip leaves one line in the static log, so the result covers
    // everything since the log was last reset.
    static int SoundRequests(const std::string& name) {
        return static_cast<int>(
            std::count_if(Loggeer::logList.begin(), Loggeer::logList.end(),
                          [&](const std::string& l) { return l.find("NotFound SE : " + name) != std::string::npos; }));
    }
    int StarsShown() const {
        int n = 0;
        for (auto& s : ui->starImageObj) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    float Fill() const { return ui->starGauge->fillAmount; }
    bool Shown(const eng::Handle<eng::Object>& o) const { return o->activeSelf(); }

    CapturedLog log;
    eng::World world;
    PuzzleSceneUI* ui = nullptr;
    eng::Object* board = nullptr;
    StarGauge gauge;
};

TEST_F(Puzzle_Hud, TheTurnWarningStartsOnlyAtExactlyTenWithAori) {
    struct Case {
        int turn;
        bool aori;
        bool warns;
    };
    // One warning case and its three nearest misses: a turn more, a turn less, and ten turns
    // without the flag.
    for (Case c : {Case{10, true, true}, Case{11, true, false}, Case{9, true, false}, Case{10, false, false}}) {
        SCOPED_TRACE("turn " + std::to_string(c.turn) + (c.aori ? " aori" : ""));
        Loggeer::ResetForTest();
        // The tint stays on after a warning, so without this the cases after the first would find
        // it already showing.
        ui->turnStirUpObj->SetActive(false);
        ui->turnStirUpScreenObj->SetActive(false);
        ui->SetTurnText(c.turn, c.aori);
        EXPECT_EQ(ui->turnText->text, std::to_string(c.turn));
        // One second lies between the warning's start at 0.2 s and the banner's end 3.5 s later,
        // so both objects can be seen together.
        Step(eng::kFrameRate);
        EXPECT_EQ(Shown(ui->turnStirUpObj), c.warns);
        EXPECT_EQ(Shown(ui->turnStirUpScreenObj), c.warns);
        EXPECT_EQ(SoundRequests("pz_turn_aori"), c.warns ? 1 : 0);
        // With the second above this makes 5 s, longer than the whole warning of 3.7 s, so no wait
        // from this case runs on into the next.
        Step(4 * eng::kFrameRate);
    }
}

TEST_F(Puzzle_Hud, TheWarningShowsAfterAFifthOfASecondAndItsBannerGoesThreeAndAHalfSecondsLater) {
    ui->SetTurnText(11, true);
    ui->SetTurnText(10, true);
    // 0.2 s is 12 frames: the wait resumes in the 12th frame after the call.
    Step(11);
    EXPECT_FALSE(Shown(ui->turnStirUpObj));
    Step(1);
    EXPECT_TRUE(Shown(ui->turnStirUpObj));
    EXPECT_TRUE(Shown(ui->turnStirUpScreenObj));
    // 209 frames and the one after it make 210, which is 3.5 s at 60 frames a second.
    Step(209);
    EXPECT_TRUE(Shown(ui->turnStirUpObj));
    Step(1);
    EXPECT_FALSE(Shown(ui->turnStirUpObj)) << "the banner goes after 3.5 s";
    EXPECT_TRUE(Shown(ui->turnStirUpScreenObj)) << "the tint stays until the stage ends";
}

TEST_F(Puzzle_Hud, AWarningStartedJustBeforeTheClearStaysQuiet) {
    PuzzleMain* main = BuildPuzzleBoard(world, nullptr);
    ui->SetTurnText(10, true);
    // Five frames are inside the 12-frame wait, so the clear comes after the warning was started
    // but before it shows. The second stepped afterwards goes well past the moment it would have
    // shown.
    Step(5);
    main->ChangePuzzleState(PuzzleState::CLEAR);
    Step(eng::kFrameRate);
    EXPECT_FALSE(Shown(ui->turnStirUpObj));
    EXPECT_FALSE(Shown(ui->turnStirUpScreenObj));
    EXPECT_EQ(SoundRequests("pz_turn_aori"), 0);
}

TEST_F(Puzzle_Hud, StarsComeOnePerTurnEndAtTheirThresholds) {
    struct Call {
        int score;
        int stars;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    // With a border of 1000 the stars stand at 300, 500 and 1000. Scores of 299, 499 and 999 check
    // that a star is not given one point early, and 5000 that there is no fourth.
    const std::vector<Case> cases{
        {"each threshold in turn", {{299, 0}, {300, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {5000, 3}}},
        // A jump past two thresholds earns the next star at the next turn end.
        {"a jump to full", {{1000, 1}, {1000, 2}, {1000, 3}, {1000, 3}}},
        {"a jump to half", {{300, 1}, {1000, 2}, {1000, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loggeer::ResetForTest();
        Border(1000);
        EXPECT_EQ(gauge.star, 0);
        EXPECT_EQ(StarsShown(), 0);
        for (const Call& call : c.calls) {
            TurnEnd(call.score);
            EXPECT_EQ(gauge.star, call.stars) << "at " << call.score;
            EXPECT_EQ(ui->star(), call.stars) << "at " << call.score;
            EXPECT_EQ(StarsShown(), call.stars) << "at " << call.score;
            // The fill is given its full run before the next turn end, so each call starts from a
            // gauge at rest.
            Step(PuzzleSceneUI::kGaugeFrames);
        }
        // The log was cleared at the start of the case, so one sound per star earned gives the
        // final star count, and a repeated score at full adds none.
        EXPECT_EQ(SoundRequests("pz_gauge_starget"), c.calls.back().stars);
    }
}

TEST_F(Puzzle_Hud, TheGaugeFillsInFiftyFramesAndNeverMovesDown) {
    Border(1000);
    TurnEnd(400);
    // The first step takes effect at once.
    EXPECT_FLOAT_EQ(Fill(), 0.4f * PuzzleSceneUI::kGaugeStep);
    Step(PuzzleSceneUI::kGaugeFrames - 2);
    // The step at the turn end and kGaugeFrames - 2 more leave the gauge exactly one step short of
    // its target.
    EXPECT_LT(Fill(), 0.4f);
    Step(1);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);

    // 200 / 1000 = 0.2 lies below the 0.4 already shown.
    TurnEnd(200);
    Step(PuzzleSceneUI::kGaugeFrames);
    EXPECT_FLOAT_EQ(Fill(), 0.4f) << "a lower score leaves the gauge where it was";

    // 3000 / 1000 would be three times full, so this checks the upper limit.
    TurnEnd(3000);
    Step(PuzzleSceneUI::kGaugeFrames);
    EXPECT_FLOAT_EQ(Fill(), 1.f) << "a score past the border fills the gauge, no more";

    Border(1000);
    EXPECT_EQ(Fill(), 0.f) << "a new stage empties the gauge";
    EXPECT_EQ(gauge.star, 0);
    EXPECT_EQ(ui->star(), 0);
    EXPECT_EQ(StarsShown(), 0);
}

TEST_F(Puzzle_Hud, AStarBorderOfZeroOrLessFillsNothingAndSaysSo) {
    for (int border : {0, -50}) {
        SCOPED_TRACE(border);
        // Cleared for each border, so the counts below belong to this border alone.
        log.lines.clear();
        Border(border);
        // The gauge and the HUD are both given the bad border, yet only one error may come of it.
        EXPECT_EQ(log.ErrorsWith("star border of " + std::to_string(border)), 1);
        for (int score : {0, 100, 100000}) {
            TurnEnd(score);
            Step(PuzzleSceneUI::kGaugeFrames);
        }
        EXPECT_EQ(Fill(), 0.f);
        EXPECT_EQ(gauge.star, 0);
        EXPECT_EQ(ui->star(), 0);
        EXPECT_EQ(StarsShown(), 0);
        EXPECT_EQ(log.Errors().size(), 1u) << "logged once per stage, not at every turn end";
    }
    log.lines.clear();
    // This overload looks the row up by stage ID. An unknown ID must leave a border of 0, not the
    // one of the stage before.
    ui->SetStarGaugeData(987654);
    EXPECT_EQ(log.ErrorsWith("no stage row 987654"), 1);
    EXPECT_EQ(ui->starBorder, 0);
}

TEST_F(Puzzle_Hud, TheShakeGoesUpDownAndHomeInNineFrames) {
    for (BoardShakeForce force :
         {BoardShakeForce::NONE, BoardShakeForce::ONE, BoardShakeForce::TWO, BoardShakeForce::THREE}) {
        // The expected swing is 20 units times the number behind the enum value, so one set of
        // checks serves every strength.
        float amplitude = 20.f * static_cast<float>(force);
        SCOPED_TRACE(amplitude);
        eng::RoutineHandle shake = ui->StartRoutine(ui->ShakeBoardCoroutine(force));
        // Starting the routine already runs its first step, so index 0 holds frame 1 and the eight
        // steps below fill up to index 8, frame 9.
        std::vector<float> ys{board->transform.position.y};
        for (int i = 0; i < 8; ++i) {
            Step();
            ys.push_back(board->transform.position.y);
        }
        float rest = PuzzleSceneUI::kBoardRest.y;
        // Three frames a leg: the third of each lands on its waypoint (y down: up is smaller).
        EXPECT_FLOAT_EQ(ys[2], rest - amplitude);
        EXPECT_FLOAT_EQ(ys[5], rest + amplitude);
        EXPECT_FLOAT_EQ(ys[8], rest);
        // The extremes over all nine frames show that no frame between the waypoints overshoots
        // them.
        EXPECT_FLOAT_EQ(*std::min_element(ys.begin(), ys.end()), rest - amplitude);
        EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), rest + amplitude);
        EXPECT_EQ(board->transform.position.x, 0.f);
        // The board is home after the ninth frame, but the routine needs one more step to finish.
        // It must be over before the next strength starts moving the same board.
        Step();
        EXPECT_FALSE(shake.IsRunning());
    }
}

}  // namespace
