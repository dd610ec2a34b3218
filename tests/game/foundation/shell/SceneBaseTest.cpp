/*
 * Checks which background picture a screen shows on its UI image and on its sprite renderer. The
 * fixture gives both the same template picture, and each test calls SetBackGround and compares
 * both with what is expected. Without a player record the template picture must survive; with one,
 * the choice depends on the screen's StageDataID, the cleared-stage counter in the data bank and
 * the debug switch.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/RunState.h"
#include "backend/GS2DataBank.h"
#include "core/Log.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneBase.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "ui/Image.h"

namespace {

// Both routines finish at once, so the tests see only what SceneBase does by itself.
class Plain : public SceneBase {
public:
    eng::Routine SceneStart() override { co_return; }
    eng::Routine SceneEnd() override { co_return; }
};

struct Foundation_SceneBase : ::testing::Test {
    eng::World world;
    Plain* scene = nullptr;
    GS2DataBank* bank = nullptr;
    eng::Image* image = nullptr;
    eng::SpriteRenderer* renderer = nullptr;
    // Made in memory rather than loaded, so it cannot be the same pointer as an asset picture and
    // shows whether a background was replaced.
    eng::SpritePtr templatePicture = eng::MakeSolidSprite(eng::Color::Rgb(0x336699), 4, 4);

    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        bank = world.CreateObject("GS2DataBank")->AddComponent<GS2DataBank>();
        bank->Initialize();
        eng::Object* o = world.CreateObject("Screen");
        scene = o->AddComponent<Plain>();
        image = world.CreateObject("Background", o)->AddComponent<eng::Image>();
        renderer = world.CreateObject("BackgroundSprite", o)->AddComponent<eng::SpriteRenderer>();
        image->sprite = renderer->sprite = templatePicture;
        // The screen reaches its two pictures through these handles, so they must be set before
        // SetBackGround is called.
        scene->BackgroundImage = eng::HandleOf(image);
        scene->BackgroundSprite = eng::HandleOf(renderer);
    }
    void TearDown() override { RunState::Reset(); }
    static eng::SpritePtr Background(const std::string& file) { return eng::LoadSprite("Background/" + file); }
};

TEST_F(Foundation_SceneBase, WithoutAPlayerRecordTheTemplatePictureStays) {
    scene->SetBackGround();
    EXPECT_EQ(image->sprite, templatePicture);
    EXPECT_EQ(renderer->sprite, templatePicture);
}

TEST_F(Foundation_SceneBase, ShowsTheStageInQuestion) {
    struct Case {
        int stageDataID;
        bool debugFrag;
        const char* expected;  // null: the template's picture stays
    };
    const Case cases[] = {
        {-1, false, "bg_street"},  // the next stage: 30 cleared, stage 31
        {0, false, "bg_street"},   // 0 also means the next stage
        {45, false, "bg_sakura"},  // a template's own stage, whatever the progress
        {45, true, "bg_shrine"},   // the debug switch shows stage 1 everywhere
        {12345, false, nullptr},   // no such stage row
    };
    eng::Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "StageDataID " << c.stageDataID << " debug " << c.debugFrag);
        // A fresh record for each case, so that nothing carries over from the case before.
        UserData::DataBank = UserDataBank{};
        bank->mainStageData->clearStageData = gamebackend::Counter{.count = 30};
        UserData::debugFrag = c.debugFrag;
        scene->StageDataID = c.stageDataID;
        // Both pictures go back to the template's. Otherwise the last case, which expects no
        // change, would find the picture left by the case before it.
        image->sprite = renderer->sprite = templatePicture;
        scene->SetBackGround();
        eng::SpritePtr expected = c.expected ? Background(c.expected) : templatePicture;
        // Stops here if the asset did not load; a null expectation would make the two comparisons
        // below meaningless.
        ASSERT_NE(expected, nullptr) << "the picture is among the assets";
        EXPECT_EQ(image->sprite, expected);
        EXPECT_EQ(renderer->sprite, expected);
    }
    eng::Log::SetQuiet(false);
}

}  // namespace
