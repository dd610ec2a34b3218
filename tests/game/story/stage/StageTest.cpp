/*
 * Drives a story stage frame by frame, 60 to the second, and compares colours, positions and
 * object states with fixed values. Script lines go in through stage.Play and act as Step or StepTo
 * advances the world; other tests start a routine on an object directly. StartRoutine runs the
 * first step at once, so a move of 30 steps is complete after 29 more frames and is seen to end
 * one frame later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "story/StoryFixture.h"
#include "story/stage/ADVEffectController.h"
#include "story/stage/ADVObject.h"
#include "story/stage/ADVTitle.h"

namespace {

class Story_Stage : public ::testing::Test {
protected:
    ADVCharacter* Chara(int slot = 0) const { return stage.player->characters[static_cast<size_t>(slot)].Get(); }
    static eng::Color Body(const ADVCharacter* c) { return c->spriteRenderer->color; }
    static eng::Color Face(const ADVCharacter* c) { return c->faceSpriteRenderer->color; }
    eng::Vec2 Pos(int slot = 0) const { return Chara(slot)->gameObject().transform.position; }
    // A set character in slot 0, on show.
    ADVCharacter* Shown() {
        stage.Play("CHSET,0,kao_body,0\nCHFACE,0,kao_talk,0,-104");
        stage.Step(2);
        return Chara();
    }

    StoryStage stage;
};

// Alpha is a running sum: two calls with true take it from 0 to 2, and one with false leaves 1, so
// a single hide does not undo a double show.
TEST_F(Story_Stage, ShowingAddsToTheAlphaWithoutClampingBodyAndFaceAlike) {
    ADVCharacter* c = Shown();
    ASSERT_TRUE(c->gameObject().activeSelf());
    EXPECT_TRUE(c->spriteRenderer->sprite) << "the body picture";
    EXPECT_TRUE(c->faceSpriteRenderer->sprite) << "the face picture";
    EXPECT_EQ(c->faceSpriteRenderer->gameObject().transform.position, (eng::Vec2{0, -104}));
    EXPECT_EQ(Body(c).a, 0.f) << "set, and still invisible";
    c->SetDisplay(true);
    c->SetDisplay(true);
    EXPECT_EQ(Body(c).a, 2.f);
    EXPECT_EQ(Face(c).a, 2.f);
    c->SetDisplay(false);
    EXPECT_EQ(Body(c).a, 1.f) << "still fully visible";

    c->SetImage("no_such_picture");
    EXPECT_FALSE(c->spriteRenderer->sprite) << "a missing picture shows nothing";
    c->Init();
    EXPECT_FALSE(c->faceSpriteRenderer->sprite);
    EXPECT_EQ(Body(c), (eng::Color{1, 1, 1, 0}));
    EXPECT_EQ(c->charaName, "");
}

// A fade of one second adds 1/60 a step: 1 step gives 1/60, 30 give 0.5 and 60 give 1.
TEST_F(Story_Stage, AFadeRunsAFrameAStepFromTheFirstAndIgnoresThePresentAlpha) {
    ADVCharacter* c = Shown();
    c->SetColor({1, 0.5f, 0.25f, 0});
    // The face gets a colour of its own first, so the equality below can only come from the fade
    // copying the body's.
    c->faceSpriteRenderer->color = {0, 1, 0, 1};
    CapturedLog log;
    eng::RoutineHandle fade = c->StartRoutine(c->Fade(true, 1));
    EXPECT_NEAR(Body(c).a, 1.f / 60, 1e-5) << "the first step in the starting frame";
    EXPECT_EQ(Face(c), Body(c)) << "the face takes the body's colour";
    stage.Step(29);
    EXPECT_NEAR(Body(c).a, 0.5f, 1e-5);
    stage.Step(30);
    EXPECT_EQ(Body(c).a, 1.f);
    EXPECT_EQ(Body(c).r, 1.f);
    EXPECT_EQ(Body(c).g, 0.5f);
    stage.Step();
    EXPECT_FALSE(fade.IsRunning());
    ASSERT_FALSE(log.Infos().empty());
    EXPECT_EQ(log.Infos().back(), "1 : 1 : 0.0166667");

    // Out from 0.3: it starts from full and falls to nothing.
    c->SetColor({1, 1, 1, 0.3f});
    c->StartRoutine(c->Fade(false, 1));
    EXPECT_GT(Body(c).a, 0.98f);
    stage.Step(59);
    EXPECT_EQ(Body(c).a, 0.f);

    // No time, or less: the end colour at once.
    for (float time : {0.f, -2.f}) {
        c->SetColor({1, 1, 1, 0});
        c->StartRoutine(c->Fade(true, time));
        EXPECT_EQ(Body(c).a, 1.f) << time;
    }
}

// Slot 1 never had a CHSET. Forty frames outlast the 30 of a half-second fade, so alpha would have
// risen by now if it ran.
TEST_F(Story_Stage, ACharacterFadeNeverRunsOnAHiddenSlot) {
    stage.Play("CHFADE,1,True,0.5");
    stage.Step(40);
    EXPECT_FALSE(Chara(1)->gameObject().activeSelf());
    EXPECT_EQ(Body(Chara(1)).a, 0.f);
}

// A new CHSET stops the slot's fade under way; a move started on the player goes on moving the
// new character.
TEST(Story_StageSlots, SettingASlotAgainStopsItsFadeButNotItsMove) {
    StoryStage stage;
    stage.Play("CHSET,0,kao_body,1\nCHFADE,0,True,1\nCHMOVE,0,2\nWAIT,0.1\nCHSET,0,girl_body,0");
    ADVCharacter* c = stage.player->characters[0].Get();
    stage.StepTo(4);
    EXPECT_NEAR(c->spriteRenderer->color.a, 4.f / 60, 1e-5);
    stage.StepTo(12);
    EXPECT_EQ(c->spriteRenderer->color.a, 0.f) << "set again: the fade stopped";
    EXPECT_EQ(c->charaName, "girl_body");
    stage.StepTo(20);
    // Position 1 is at x = -300 and position 2 at 300, so a step covers 20 and -300 + 19 * 20 =
    // 80. The second CHSET names position 0, yet the running move decides where the character
    // stands.
    EXPECT_NEAR(c->gameObject().transform.position.x, 80.f, 1e-3) << "19 of the 30 steps from left to right";
    stage.StepTo(40);
    EXPECT_EQ(c->gameObject().transform.position, (eng::Vec2{300, 0}));
    EXPECT_EQ(c->spriteRenderer->color.a, 0.f);
}

TEST_F(Story_Stage, AShakeTakesAFewFramesALegWhateverItsTimeAndEndsWhereItBegan) {
    struct Case {
        float force, time;
        int frames;
        std::vector<float> firstLeg;
    };
    // firstLeg holds the offset from x0 after each frame of the first leg. The increments triple
    // until the offset is capped at 30: for time 1 they are 1.5, 4.5 and 13.5, and the next would
    // overshoot. At force 1 the first one is 1.5 divided by the time, so going from 0.5 to 5 only
    // stretches the leg from 3 frames to 5. frames is three times the leg's length.
    const std::vector<Case> cases = {
        {1, 1, 12, {1.5f, 6, 19.5f, 30}},
        {1, 0.5f, 9, {3, 12, 30}},
        {1, 5, 15, {0.3f, 1.2f, 3.9f, 12, 30}},
        {0, 1, 12, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ADVCharacter* chara = Chara();
        chara->gameObject().SetActive(true);
        chara->SetPos(1);
        const float x0 = Pos().x;
        eng::RoutineHandle shake = stage.player->StartRoutine(chara->Shake(c.force, c.time));
        std::vector<float> leg{Pos().x - x0};
        for (size_t i = 1; i < c.firstLeg.size(); ++i) {
            stage.Step();
            leg.push_back(Pos().x - x0);
        }
        for (size_t i = 0; i < leg.size(); ++i) EXPECT_NEAR(leg[i], c.firstLeg[i], 1e-3) << c.time << " step " << i;
        // For time 1 this makes 1 + 3 + 8 = 12 steps. The character is back at x0 by then, but the
        // routine needs one more frame to finish.
        stage.Step(c.frames - static_cast<int>(c.firstLeg.size()));
        EXPECT_TRUE(shake.IsRunning()) << c.time;
        EXPECT_EQ(Pos().x, x0) << c.time;
        stage.Step();
        EXPECT_FALSE(shake.IsRunning()) << c.time << ": " << c.frames << " frames";
    }
}

// From 0 to 300 is 10 a step, which gives 10 at once, 150 after 15 steps and 300 after 30. The
// second move covers no distance and still takes all its steps.
TEST_F(Story_Stage, AMoveTakesThirtyFramesEvenToWhereItStands) {
    ADVCharacter* c = Shown();
    eng::RoutineHandle move = stage.player->StartRoutine(c->MovePos(2));
    EXPECT_NEAR(Pos().x, 10.f, 1e-3);
    stage.Step(14);
    EXPECT_NEAR(Pos().x, 150.f, 1e-3);
    stage.Step(15);
    EXPECT_EQ(Pos().x, 300.f);
    EXPECT_TRUE(move.IsRunning());
    stage.Step();
    EXPECT_FALSE(move.IsRunning());
    move = stage.player->StartRoutine(c->MovePos(2));
    stage.Step(29);
    EXPECT_TRUE(move.IsRunning());
    EXPECT_EQ(Pos().x, 300.f);
    stage.Step();
    EXPECT_FALSE(move.IsRunning());
}

// Set makes the first step, so 11 frames later alpha is 12 * 0.08 = 0.96, and the next frame
// brings 1.04. The 240 frames after that outlast the hold of 210 and end inside the fade.
TEST_F(Story_Stage, TheTitleCardComesInHoldsAndGoes) {
    ADVTitle* title = stage.player->title.Get();
    eng::CanvasGroup* card = title->canvasGroup.Get();
    title->Set("夏祭りの夜");
    EXPECT_EQ(title->text->text, "夏祭りの夜");
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_NEAR(card->alpha, 0.08f, 1e-5);
    stage.Step(11);
    EXPECT_LT(card->alpha, 1.f);
    stage.Step();
    EXPECT_GE(card->alpha, 1.f) << "13 steps of 0.08";
    stage.Step(60 * 4);
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_LT(card->alpha, 1.f) << "fading after 3.5 s";
    stage.Step(40);
    EXPECT_FALSE(card->gameObject().activeSelf()) << "gone well before the 6.5 s the script waits";
    EXPECT_EQ(card->alpha, 0.f);
}

TEST(Story_Effects, OneEntryANameAndEachEffectLivesTenSeconds) {
    StoryStage stage;
    const std::string folder = "Test/ADV/";
    int built = 0;
    // The object's name differs from the catalogue key, so finding "first" shows which of the two
    // "spark" templates was kept.
    auto maker = [&built](const std::string& name) {
        return TemplateRef([&built, name](eng::World& w, eng::Object* parent) {
            ++built;
            return w.CreateObject(name, parent);
        });
    };
    ADVEffectCatalog::Add(folder, "spark", maker("first"));
    ADVEffectCatalog::Add(folder, "spark", maker("second"));
    ADVEffectCatalog::Add(folder, "drop", maker("drop"));
    ADVEffectController* fx = stage.player->effectController.Get();
    fx->effectDictionary.clear();
    fx->resourcePath = folder;
    eng::RoutineHandle loading = fx->StartRoutine(fx->Load());
    // Three entries take three frames, the repeated name included, though it adds nothing to the
    // dictionary.
    stage.Step(2);
    EXPECT_TRUE(loading.IsRunning()) << "a frame a template";
    stage.Step();
    EXPECT_FALSE(loading.IsRunning());
    EXPECT_EQ(fx->effectDictionary.size(), 2u);
    EXPECT_TRUE(stage.log.Has("Find ADVEffect : 2"));
    EXPECT_TRUE(stage.save.ErrorMentions("spark is there twice"));

    fx->CreateEffect("spark", {10, -20});
    eng::Object* made = fx->root->Find("first");
    ASSERT_NE(made, nullptr) << "the first of the name, under the root";
    EXPECT_EQ(made->transform.position, (eng::Vec2{10, -20}));
    fx->CreateEffect("nothing", {0, 0});
    EXPECT_TRUE(stage.save.ErrorMentions("Not found : nothing"));
    EXPECT_EQ(built, 1);

    stage.Step(599);
    EXPECT_NE(fx->root->Find("first"), nullptr);
    stage.Step(2);
    EXPECT_EQ(fx->root->Find("first"), nullptr) << "destroyed 10 s later";

    // One whose screen is gone by then: nothing left to destroy, nothing breaks.
    fx->CreateEffect("drop", {0, 0});
    stage.world->Destroy(&stage.scene->gameObject());
    stage.Step(610);
    // The templates refer to the local built, so they leave the catalogue before it goes out of
    // scope.
    ADVEffectCatalog::Clear(folder);
}

}  // namespace
