/*
 * Plays short scripts through the story player, one frame at a time, and checks the frame in which
 * each line is logged. Play hands a script to a StoryStage and runs its first lines at once, so
 * those count as frame 0; Step and StepTo then move time on, and Release taps and moves on one
 * frame. At gives the frame of a log entry, or -1 while there is none. The tests cover how long
 * each command holds the script, how text is typed and closed by taps, and how vibration pulses
 * run beside the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/save/UserData.h"
#include "foundation/tables/Localize.h"
#include "story/StoryFixture.h"
#include "story/player/ADVController.h"

namespace {

// The expected times are frames at 60 per second plus the one frame an executed line costs itself:
// WAIT,1 gives 60 + 1 = 61 and WAIT,0.5 gives 30 + 1 = 31.
struct TimingCase {
    const char* line;
    // Frames from the line to the next one ("END").
    int64_t frames;
    // An error line it writes, or "".
    const char* error;
};

// Each line on its own, followed by END: the frames it holds the script.
TEST(Story_Player, EveryCommandHoldsTheScriptForItsOwnTime) {
    // WAIT,0 and WAIT,-3 hold valid numbers, so they run and cost their single frame. WAIT,nan
    // fails the parameter check, so END is logged in the same frame as the line itself, a gap of
    // 0.
    const std::vector<TimingCase> cases = {
        {"CHSET,0,kao_body,1", 1, ""},
        {"CHDEL,0", 1, ""},
        {"CHIMG,0,kao_body", 1, ""},
        {"CHFACE,0,kao_talk,0,-104", 1, ""},
        {"CHDISP,0,True", 1, ""},
        {"CHMOVE,0,2", 1, ""},
        {"CHFADE,0,True,1", 1, ""},
        {"CHSHAKE,0,1,1", 1, ""},
        {"CHCOLOR,0,1,1,1,1", 1, ""},
        {"CHSORT,0,3", 1, ""},
        {"BGSET,bg_shrine", 1, ""},
        {"BGFADE,True,2", 1, ""},
        {"BGSHAKE,1,1", 1, ""},
        {"BGCOLOR,1,0,0,1", 1, ""},
        {"TEXTDISP,False", 1, ""},
        {"TITLE,ADV_001_TITLE", 391, ""},
        {"WAIT,1", 61, ""},
        {"WAIT,0.5", 31, ""},
        {"WAIT,0", 1, ""},
        {"WAIT,-3", 1, ""},
        {"EFFECT,eff_sparkle,0,0", 1, ""},
        {"EFFECT,no_such_effect,0,0", 1, "Not found : no_such_effect"},
        {"VIVE,1.2", 1, ""},
        {"BGM,bgm_02", 1, ""},
        {"SE,common_click", 1, ""},
        {"END", 1, ""},
        // Lines that cannot run cost nothing and never stop the story.
        {"chset,0,kao_body,1", 0, "未定義のコマンド : chset"},
        {"ERROR,1,2", 0, ""},
        {"   ", 0, "未定義のコマンド :    "},
        {"CHSET,5,kao_body,1", 0, "slot \"5\" is not 0 to 2"},
        {"CHSET,0,kao_body", 0, "position is missing"},
        {"CHFADE,0,yes,1", 0, "fade in \"yes\" is not True or False"},
        {"WAIT,nan", 0, "seconds \"nan\" is not a decimal number"},
        {"WAIT,inf", 0, "seconds \"inf\" is not a decimal number"},
    };
    for (const TimingCase& c : cases) {
        StoryStage stage;
        stage.Play(std::string(c.line) + "\nEND");
        // Must lie beyond the slowest case: TITLE logs END at 391 and ADV END at 392.
        stage.StepTo(500);
        // The expected entry is built with the player's own parser and formatter, so this checks
        // when the line is logged; the exact format is pinned in the next test.
        const std::string first = ADVController::DebugLine(1, ADVReader::Parse(c.line)[0]);
        EXPECT_EQ(stage.At(first), 0) << c.line;
        EXPECT_EQ(stage.At("2 : END,"), c.frames) << c.line;
        EXPECT_EQ(stage.At("ADV END"), c.frames + 1) << c.line;
        // A case without an error text must also not be reported as skipped. ERROR,1,2 takes this
        // path: it costs no frame and is silent.
        if (*c.error)
            EXPECT_TRUE(stage.save.ErrorMentions(c.error)) << c.line << " logs " << c.error;
        else
            EXPECT_FALSE(stage.save.ErrorMentions("skipped")) << c.line;
    }
}

TEST(Story_Player, LinesAreNumberedAndLoggedAsWrittenSkippedOnesIncluded) {
    StoryStage stage;
    stage.Play("bogus,a,\nCHSET,9,x,1\nEND\nCHDISP,0,True");
    stage.Step(5);
    EXPECT_EQ(stage.At("1 : bogus,a,,"), 0);
    EXPECT_EQ(stage.At("2 : CHSET,9,x,1,"), 0);
    EXPECT_EQ(stage.At("3 : END,"), 0);
    EXPECT_EQ(stage.At("4 : CHDISP,0,True,"), 1) << "END costs a frame; the lines after it still run";
    EXPECT_EQ(stage.At("ADV END"), 2);
}

TEST(Story_Player, AnEmptyOrMissingScriptEndsAtOnceAndAStoryWithoutAManagerStays) {
    StoryStage stage;
    stage.Play("");
    EXPECT_EQ(stage.At("ADV END"), 0);
    // Two seconds are 120 frames after ADV END at frame 0; one more frame lets the attempt to
    // leave happen and be logged.
    stage.StepTo(121);
    EXPECT_TRUE(stage.save.ErrorMentions("no scene manager")) << "2 s later it wants to go on, and cannot";

    StoryStage missing;
    auto routine = missing.player->LoadData("no_such_story");
    missing.player->StartRoutine(std::move(routine));
    missing.Step(20);
    EXPECT_TRUE(missing.log.Has("<color=red>そんなもの無いよ ADVData/no_such_story</color>"));
    EXPECT_TRUE(missing.player->commandDatas.empty());
    missing.Play("");
    EXPECT_EQ(missing.At("ADV END"), 0);
}

// "ab" types in two units, 0.08 s (5 frames) apart, then the mark shows 0.03 s (2 frames) before
// taps count.
class Story_PlayerText : public ::testing::Test {
protected:
    // Columns are key, Japanese, English, and the tests expect the English one. In the literal, \n
    // ends a row while \\n puts a backslash and an n into the cell, which the player has to turn
    // into a line break.
    void SetUp() override { StoryStage::Texts("T_NAME,カオ,Kao\nT_AB,ab,ab\nT_ABCD,abcd,abcd\nT_BREAK,a\\nb,a\\nb\n"); }
    std::string Shown() const { return stage.player->text->text; }
    bool Mark() const { return stage.player->TextMark->activeSelf(); }
    bool NameBox() const { return stage.player->nameText->gameObject().parent()->activeSelf(); }

    StoryStage stage;
};

// Each letter is followed by its 5 frame pause, the last one too: "a" at frame 0, "b" at 5, the
// mark at 10, and taps count from 12. Nothing times out, so END is still absent at frame 40.
TEST_F(Story_PlayerText, ALineTypesThenWaitsForATapAndTheNextLineFollows) {
    stage.Play("TEXT,T_NAME,T_AB\nEND");
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(stage.player->nameText->text, "Kao");
    EXPECT_TRUE(NameBox());
    stage.StepTo(4);
    EXPECT_EQ(Shown(), "a");
    stage.StepTo(5);
    EXPECT_EQ(Shown(), "ab");
    EXPECT_FALSE(Mark());
    stage.StepTo(10);
    EXPECT_TRUE(Mark());
    stage.StepTo(40);
    EXPECT_EQ(stage.At("2 : END,"), -1) << "it waits for a tap";
    stage.Release();
    // Release has already moved on one frame, so this is the frame of the tap. The line closes a
    // frame later and then costs its own frame, hence tap + 2.
    const int64_t tap = static_cast<int64_t>(stage.Now());
    stage.Step(3);
    EXPECT_EQ(stage.At("2 : END,"), tap + 2);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(stage.player->nameText->text, "");
    EXPECT_FALSE(Mark());
}

// Left alone, the four letters would come at frames 0, 5, 10 and 15. A tap is looked at only in a
// frame where a letter comes, so the one in frame 3 is lost and the one in frame 5 shows the rest
// at once. Closing the line takes a separate, later tap.
TEST_F(Story_PlayerText, ATapWhileALetterComesCompletesTheLineButDoesNotCloseIt) {
    stage.Play("TEXT,T_NAME,T_ABCD\nEND");
    stage.StepTo(2);
    stage.Release();  // frame 3: a pause between letters, not seen
    stage.StepTo(4);
    EXPECT_EQ(Shown(), "a");
    stage.Release();  // frame 5: the second letter comes, the whole line shows
    EXPECT_EQ(Shown(), "abcd");
    EXPECT_TRUE(Mark());
    stage.Release();  // frame 6: still in the 0.03 s after the mark
    stage.StepTo(30);
    EXPECT_EQ(stage.At("2 : END,"), -1) << "the completing tap does not close the line";
    stage.Release();
    stage.Step(2);
    EXPECT_EQ(stage.At("2 : END,"), 33) << "a frame after the closing tap, and the line's own frame";
}

// TEXTDISP costs frame 0, so the first text types at frames 1, 6 and 11, the line break taking a
// turn like a letter. The tap in frame 21 lets TEXTDISP,False run at 23 and the hidden text start
// at 24.
TEST_F(Story_PlayerText, WindowAndNameBoxFollowTheLinesAndAHiddenWindowStillWaits) {
    stage.Play("TEXTDISP,True\nTEXT,,T_BREAK\nTEXTDISP,False\nTEXT,T_NAME,T_AB\nEND");
    EXPECT_TRUE(stage.player->text->gameObject().parent()->activeSelf());
    EXPECT_FALSE(NameBox()) << "TEXTDISP leaves the name box hidden";
    stage.StepTo(20);
    EXPECT_EQ(Shown(), "a\nb") << "the backslash-n of the table is a line break";
    EXPECT_FALSE(NameBox()) << "no speaker, no name box";
    stage.Release();
    stage.Step(3);
    EXPECT_FALSE(stage.player->text->gameObject().parent()->activeSelf());
    stage.StepTo(60);
    EXPECT_EQ(stage.At("5 : END,"), -1) << "typed unseen, and waiting for a tap";
    stage.Release();
    stage.Step(2);
    EXPECT_GT(stage.At("5 : END,"), 0);
}

// A length of zero or more pulses at once, then each 30 frames while the time is still below the
// length: 1.2 s gives 0, 30 and 60, but 0.5 s gives only 0. A negative length gives none. VIVE
// holds the script for one frame, so later pulses come after the script has ended.
TEST(Story_Player, VibrationPulsesEveryHalfSecondWhileThePlayerAllowsIt) {
    struct Case {
        const char* line;
        bool allowed;
        std::vector<uint64_t> frames;
    };
    const std::vector<Case> cases = {
        {"VIVE,1.2", true, {0, 30, 60}}, {"VIVE,0", true, {0}},   {"VIVE,-1", true, {}},
        {"VIVE,1.2", false, {}},         {"VIVE,0.5", true, {0}}, {"VIVE,1", true, {0, 30}},
    };
    for (const Case& c : cases) {
        StoryStage stage;
        UserData::DataBank->isVibration = c.allowed;
        stage.Play(c.line);
        std::vector<uint64_t> pulses;
        size_t seen = 0;
        for (uint64_t f = 0; f <= 200; ++f) {
            // New pulses are collected before the step, so those sent during Play are booked on
            // frame 0.
            while (seen < stage.save.device().vibrations().size()) {
                pulses.push_back(stage.Now());
                ++seen;
            }
            stage.Step();
        }
        EXPECT_EQ(pulses, c.frames) << c.line << (c.allowed ? "" : " (vibration off)");
    }
    StoryStage stage;
    UserData::DataBank->isVibration = true;
    stage.Play("VIVE,100000");
    // Twenty pulses half a second apart fill the 10 s; frame 2000 is far enough past that to show
    // that no more follow.
    stage.StepTo(2000);
    EXPECT_EQ(stage.save.device().vibrations().size(), 20u) << "a silly length stops after 10 s";
}

}  // namespace
