/*
 * Plays small event tables through a StageEventController in a bare world, with no puzzle board,
 * and checks what the player would see: who stands there, with which face, and how far the talk
 * line is typed. Rows loads a table and picks stage 7; CheckTrigger then starts the due rows and
 * tells whether there were any. Later rows and characters need frames, so Step moves the world on,
 * 60 frames to the second. The argument 0 stands for the stage's start, while 19, 18 and 17 act as
 * turns left out of 20: after turns 1, 2 and 3.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/StageEvent.h"
#include "input/Input.h"
#include "puzzle/screen/StageEventController.h"

namespace {

// The English texts start with different letters, so one typed character tells which row is
// playing. T_20 shares its A with Alpha; their second letters, B and l, part them.
constexpr const char* kTexts =
    "Key,J_Text,E_Text\n"
    "T_A,あいう,Alpha\n"
    "T_B,,Bravo\n"
    "T_C,,Charlie\n"
    "T_D,,Delta\n"
    "T_20,,ABCDEFGHIJKLMNOPQRST\n";

// The controller alone on the shipped characters (Kao, Girl), fed by a small event table.
class Puzzle_StageEvent : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        // The language may still change once the texts are loaded: the Japanese test switches it
        // just before Rows and gets the Japanese text without a reload.
        UserData::language = SystemLanguage::English;
        Localize::LoadFromCsv(kTexts);
        events = world.CreateObject("Events")->AddComponent<StageEventController>();
        // Root, text and window are wired by hand, as no screen builds them here. The characters
        // themselves appear with SetData, before any trigger.
        events->root = world.CreateObject("Characters", &events->gameObject())->handle();
        eng::Object* window = world.CreateObject("TalkWindow", &events->gameObject());
        events->talkText = eng::HandleOf(window->AddComponent<eng::Text>());
        events->talkWindow = window->handle();
    }
    void TearDown() override { RunState::Reset(); }
    void Rows(const std::string& rows) {
        StageEvent::LoadFromCsv("stageID,eventTurn,charaName,localizeKey,animState,gimmickName,waitTime\n" + rows);
        events->SetData(7);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
    // Frames until the talk text starts with `prefix` (a cap fails the test).
    int FramesUntilTalk(const std::string& prefix, int cap = 2000) {
        // Looks before it steps, so a line already showing gives 0. A prefix is enough because the
        // text grows by one character at a time: waiting for "C" catches the very frame the row
        // starts.
        for (int i = 0; i < cap; ++i) {
            if (Talk().rfind(prefix, 0) == 0) return i;
            Step();
        }
        ADD_FAILURE() << "never showed " << prefix << ", shows \"" << Talk() << "\"";
        return cap;
    }
    // Lines of any level holding `part` (the red debug lines are info lines).
    int LogsWith(const std::string& part) const {
        int n = 0;
        for (auto& l : log.lines)
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // Only the part typed so far; talkText also holds the untyped rest, wrapped in a fully
    // transparent colour.
    std::string Talk() const { return events->typedText; }
    eng::Object* Chara(const std::string& name) const {
        for (auto& c : events->charaList)
            if (c && c->name() == name) return c.Get();
        return nullptr;
    }
    int Face(const std::string& name) const {
        eng::Object* c = Chara(name);
        // -1 keeps a missing character apart from every face the tests expect.
        return c ? c->GetComponent<eng::Animator>()->GetInteger("CHR_FaceState") : -1;
    }
    bool Shown(const std::string& name) const {
        eng::Object* c = Chara(name);
        return c && c->activeSelf();
    }

    // Declared before the world, so it is destroyed after it.
    CapturedLog log;
    eng::World world;
    StageEventController* events = nullptr;
};

TEST_F(Puzzle_StageEvent, RowsOfTheStartPlayAWaitApartAndALaterRowAtItsTurn) {
    // A waitTime holds back the row that follows, not its own: Kao's 1.5 delays the girl's row by
    // 90 frames.
    Rows("7,0,Kao,T_B,3,None,1.5\n7,0,Girl,T_C,0,None,0\n7,3,Kao,T_D,5,None,0\n8,0,Kao,T_A,1,None,0\n");
    ASSERT_NE(Chara("Kao"), nullptr);
    ASSERT_NE(Chara("Girl"), nullptr);
    EXPECT_TRUE(Shown("Girl")) << "the girl stands beside the board from the set-up";
    EXPECT_FALSE(Shown("Kao"));
    EXPECT_EQ(events->eventList.size(), 3u) << "only this stage's rows";

    EXPECT_TRUE(events->CheckTrigger(0));
    EXPECT_EQ(Talk(), "B") << "the first character at once";
    EXPECT_EQ(events->talkText->text, "B<color=#00000000>ravo</color>") << "the rest laid out unseen";
    EXPECT_TRUE(Shown("Kao"));
    EXPECT_FALSE(Shown("Girl"));
    EXPECT_EQ(Face("Kao"), 3);
    EXPECT_TRUE(events->talkWindow->activeSelf());

    EXPECT_NEAR(FramesUntilTalk("C"), 90, 1) << "the second row 1.5 s after the first";
    EXPECT_TRUE(Shown("Girl"));
    EXPECT_FALSE(Shown("Kao"));
    EXPECT_EQ(Face("Girl"), 1) << "a face of None leaves the resting face";
    EXPECT_EQ(Face("Kao"), 1) << "the character leaving rests its face";

    // 20 - 19 = 1 and 20 - 18 = 2 turns have ended, too few for the row of turn 3; 17 brings it.
    EXPECT_FALSE(events->CheckTrigger(19));
    EXPECT_FALSE(events->CheckTrigger(18));
    Step(30);
    EXPECT_EQ(Talk(), "Charlie");
    EXPECT_TRUE(events->CheckTrigger(17)) << "the third turn has ended";
    EXPECT_EQ(Talk(), "D");
    EXPECT_EQ(Face("Kao"), 5);
    // Rows leave the list as they play, which is why the next trigger finds nothing.
    EXPECT_TRUE(events->eventList.empty());
    EXPECT_FALSE(events->CheckTrigger(16));
}

// Every row whose turn has come plays, in table order: a row listed after a later one is not
// held back, and rows of a turn that a newer trigger cut short still play.
TEST_F(Puzzle_StageEvent, EveryRowWhoseTurnHasComePlaysInTableOrder) {
    Rows("7,2,Kao,T_B,0,None,0\n7,1,Girl,T_C,0,None,0\n");
    // 0 lets only rows of turn 0 through; it is not read as "no turns left", which would play both
    // rows.
    EXPECT_FALSE(events->CheckTrigger(0));
    EXPECT_TRUE(events->CheckTrigger(19));
    EXPECT_EQ(Talk(), "C") << "the turn-1 row, though a turn-2 row comes first in the table";
    EXPECT_TRUE(events->CheckTrigger(18));
    EXPECT_EQ(Talk(), "B");
    EXPECT_TRUE(events->eventList.empty());
}

TEST_F(Puzzle_StageEvent, RowsCutShortByTheNextTurnStillPlayInOrder) {
    Rows("7,0,Kao,T_B,0,None,5.0\n7,0,Girl,T_C,0,None,1.0\n7,1,Kao,T_D,0,None,0\n");
    events->CheckTrigger(0);
    // One second is enough to type Bravo but far short of Kao's 5 s wait, so the girl's row is
    // still pending when the next trigger comes.
    Step(60);
    EXPECT_EQ(Talk(), "Bravo");
    // The player moved before the start's rows were through.
    EXPECT_TRUE(events->CheckTrigger(19));
    EXPECT_EQ(Talk(), "C") << "the start's second row, not skipped";
    // The girl's own wait of 1.0 s still counts, so the turn-1 row follows 60 frames after hers.
    EXPECT_NEAR(FramesUntilTalk("D"), 60, 1);
    EXPECT_TRUE(events->eventList.empty());
}

TEST_F(Puzzle_StageEvent, ALineTypesOneCharacterEvery60MillisecondsAndANewLineReplacesIt) {
    Rows("7,0,Kao,T_20,0,None,0.5\n7,0,Kao,T_A,0,None,0\n");
    events->CheckTrigger(0);
    EXPECT_EQ(Talk(), "A");
    // 60 ms are 3.6 frames, so the second character is due on the fourth frame, not the third.
    Step(3);
    EXPECT_EQ(Talk(), "A") << "0.05 s";
    Step(1);
    EXPECT_EQ(Talk(), "AB");
    // Half a second in: the next row clears the line and types its own.
    Step(25);
    // 29 frames are 0.483 s, which holds eight steps of 0.06 s: nine characters with the first.
    EXPECT_EQ(Talk(), "ABCDEFGHI");
    Step(1);
    EXPECT_EQ(Talk(), "A") << "the next line, typed from its first character";
    Step(4);
    EXPECT_EQ(Talk(), "Al");

    Rows("7,0,Kao,T_20,0,None,0\n");
    events->CheckTrigger(0);
    int frames = 0;
    while (Talk().size() < 20 && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Talk(), "ABCDEFGHIJKLMNOPQRST");
    // 19 gaps of 0.06 s are 68.4 frames, so the last character lands on frame 69.
    EXPECT_EQ(frames, 69) << "the 20th character 1.14 s after the first";
    EXPECT_EQ(events->talkText->text, "ABCDEFGHIJKLMNOPQRST") << "nothing left unseen";
}

TEST_F(Puzzle_StageEvent, TypingNeverShowsHalfACharacter) {
    UserData::language = SystemLanguage::Japanese;
    Rows("7,0,Kao,T_A,0,None,0\n");
    events->CheckTrigger(0);
    // Each of these characters takes three bytes in UTF-8, so typing byte by byte would show a
    // broken one here.
    EXPECT_EQ(Talk(), "あ");
    Step(4);
    EXPECT_EQ(Talk(), "あい");
    Step(10);
    EXPECT_EQ(Talk(), "あいう");
}

TEST_F(Puzzle_StageEvent, FacesAndCharacters) {
    // Turn 5 never comes in this test, so the row only sets up the stage and the calls below act
    // alone.
    Rows("7,5,Kao,T_A,0,None,0\n");
    events->ChangeCharacter("Kao");
    events->SetAnimState(FaceAnimState::A4);
    EXPECT_EQ(Face("Kao"), 4);
    events->ChangeCharacter("Kao");
    EXPECT_EQ(Face("Kao"), 4) << "showing the shown character changes nothing, not even the face";
    // None is remembered in faceAnimState but leaves the animator as it was.
    events->SetAnimState(FaceAnimState::None);
    EXPECT_EQ(Face("Kao"), 4);
    EXPECT_EQ(events->faceAnimState, FaceAnimState::None);
    events->SetAnimState(FaceAnimState::A3);
    EXPECT_EQ(Face("Kao"), 3);
    // No frame is stepped in this test, so the picture has to follow the parameter without one.
    EXPECT_EQ(Chara("Kao")->GetComponent<eng::Animator>()->state(), 3) << "the picture of face 3 shows";

    // An unknown name hides the shown character and logs a line, yet currentCharaName keeps the
    // last valid name.
    events->ChangeCharacter("Nobody");
    EXPECT_EQ(LogsWith("存在しないキャラクターです : Nobody"), 1);
    EXPECT_FALSE(Shown("Kao")) << "the previous character is hidden";
    EXPECT_EQ(events->currentCharaName, "Kao");

    events->SetData(99);
    EXPECT_EQ(LogsWith("StageEventData Null : 99"), 1);
    EXPECT_FALSE(events->CheckTrigger(0));
}

}  // namespace
