/*
 * Runs the story screen inside the scene manager and checks which story it plays, when it leaves
 * and which screen follows. A test sets the static choice in AlbumSelectData or UserData, asks the
 * manager for the ADV screen with the screen to come after it, and steps the world while the log
 * is gathered frame by frame. The choice is read when the story screen comes up, so it has to be
 * set before then. Story_Choice checks the order of the choice rules without a manager, and
 * Story_FirstStory plays shipped content with real sound from home to the puzzle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FrameDriver.h"
#include "audio/Audio.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tables/Stage.h"
#include "input/Input.h"
#include "story/StoryFixture.h"
#include "story/player/ADVScene.h"
#include "story/player/AlbumSelectData.h"

namespace {

// The shell on its stand-in screens with the real story screen, started at home; scripts of the
// test's own beside the shipped ones.
class Story_Scene : public ::testing::Test {
protected:
    // nextADV and ending are statics that outlive a test, so they are cleared here and again in
    // TearDown; a leftover value would change which story the next test plays. The world becomes
    // current before objects are made in it, and the start scene is set before the first frame
    // runs.
    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::Input::Reset();
        eng::EventSystem::Reset();
        AlbumSelectData::nextADV.clear();
        UserData::ending = false;
        // Two END lines cost one frame each, which gives a story of known length: ADV END comes
        // two frames after the first line.
        assets.Script("two.txt", "END\nEND\n");
        // CHDEL is logged only once the text line has been closed by a tap, so its absence shows
        // that the story is still waiting.
        assets.Script("waits.txt", "TEXT,ADV_NAME_KAO,ADV_001_02\nCHDEL,0\n");
        RegisterShellTemplates();
        RegisterADVScene();
        world->CreateObject("UserData")->AddComponent<UserData>();
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        manager->startSceneName = SceneName::HOME;
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); }));
    }
    void TearDown() override {
        // The world is destroyed while it is still the current one, and only then is the pointer
        // to it cleared.
        world.reset();
        eng::World::SetCurrent(nullptr);
        eng::Input::Reset();
        eng::EventSystem::Reset();
        AlbumSelectData::nextADV.clear();
        UserData::ending = false;
    }

    // The log is collected after each single frame so that FrameOf can give the exact frame of an
    // entry; collecting once after many steps would blur it.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            frames::Step(*world);
            log.Collect(world->frameCount());
        }
    }
    // The condition is tested before each step, so nothing is stepped if it already holds, and the
    // final call makes the result right when the last allowed step fulfils it.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    // The manager changes currentSceneName as soon as a change begins, while the new screen is
    // still loading. Arrival therefore needs all three: the name, no loading, and a screen that
    // exists.
    bool On(SceneName name) const {
        return manager->currentSceneName == name && !manager->isSceneLoading && manager->currentScene;
    }
    // Null while another screen, or none, is up.
    ADVScene* Story() const { return dynamic_cast<ADVScene*>(manager->currentScene.Get()); }
    // Into the story from home, up to the frame its player starts.
    void EnterStory(SceneName after) {
        manager->SetScene(SceneName::ADV, after);
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
        ASSERT_NE(Story(), nullptr);
    }
    void TapSkip() {
        // frames::Tap drives the world itself and not through Step, so the log has to be collected
        // here as well.
        frames::Tap(*world, Story()->skipButton->gameObject());
        log.Collect(world->frameCount());
    }

    // The save sandbox and the scripts are declared before the world, so they exist when it is
    // built and outlast it.
    SaveSandbox save;
    StoryAssets assets;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    SceneManager* manager = nullptr;
    DebugLines log;
};

// The wait is exactly 120 frames from ADV END: at end + 119 the story is still current, and one
// step later the change to the puzzle begins.
TEST_F(Story_Scene, TwoSecondsAfterTheLastLineTheCallersScreenComes) {
    AlbumSelectData::nextADV = "two";
    EnterStory(SceneName::PUZZLE);
    EXPECT_TRUE(AlbumSelectData::nextADV.empty()) << "used up by the screen";
    ASSERT_TRUE(StepUntil([&] { return log.Has("ADV END"); }));
    const int64_t end = log.FrameOf("ADV END");
    EXPECT_EQ(end - log.FrameOf("1 : END,"), 2);
    while (static_cast<int64_t>(world->frameCount()) < end + 119) Step();
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV);
    Step();
    EXPECT_TRUE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));
}

TEST_F(Story_Scene, AMissingScriptGoesStraightOn) {
    AlbumSelectData::nextADV = "no_such_story";
    EnterStory(SceneName::PUZZLE);
    EXPECT_TRUE(log.Has("<color=red>そんなもの無いよ ADVData/no_such_story</color>"));
    // At most three frames may pass before the end: with no script there is nothing to play, but
    // the two second wait still follows.
    ASSERT_TRUE(StepUntil([&] { return log.Has("ADV END"); }, 3));
    Step(120);
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
}

TEST_F(Story_Scene, SkipLeavesAtOnceAndTheStorysOwnCallLaterIsDropped) {
    AlbumSelectData::nextADV = "two";
    EnterStory(SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return log.Has("ADV END"); }));
    // Half of the 120 frame wait, so the story's own request to leave would fall due 60 frames
    // after the skip.
    Step(60);
    TapSkip();
    EXPECT_TRUE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));
    // Keeps the address of the puzzle screen. After 300 more frames, well past the moment of the
    // story's own request, the same object must still be there; a second change would have
    // replaced it.
    SceneBase* puzzle = manager->currentScene.Get();
    Step(300);
    EXPECT_EQ(manager->currentScene.Get(), puzzle) << "one change only";
    EXPECT_FALSE(manager->isSceneLoading);

    // In the middle of a line that waits for a tap.
    manager->SetScene(SceneName::ADV, SceneName::HOME);
    // Setting the choice after SetScene still works, because the screen takes it only when it
    // comes up, later in the change.
    AlbumSelectData::nextADV = "waits";
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
    Step(300);
    // The log still holds the entries of the first story, so the check uses an entry that only the
    // second script can write.
    EXPECT_FALSE(log.Has("2 : CHDEL,0,")) << "the line waits for a tap";
    TapSkip();
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

// NONE as the screen to follow is replaced by HOME when the story ends.
TEST_F(Story_Scene, AStoryEnteredWithoutAScreenToFollowGoesHome) {
    AlbumSelectData::nextADV = "two";
    EnterStory(SceneName::NONE);
    ASSERT_TRUE(StepUntil([&] { return log.Has("ADV END"); }));
    Step(120);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

TEST_F(Story_Scene, TheEndingWinsAndStillUsesUpTheAlbumsChoice) {
    UserData::ending = true;
    AlbumSelectData::nextADV = "two";
    EnterStory(SceneName::HOME);
    EXPECT_TRUE(log.Has("ending"));
    EXPECT_TRUE(AlbumSelectData::nextADV.empty());
    // The script is read a second time and compared record by record, which proves which story was
    // loaded.
    ADVReader reader;
    EXPECT_EQ(Story()->ADVC->commandDatas, *reader.Read("a014"));
}

// The rules run in the order ending, album, debug, next stage, and the first that applies wins.
// The album's choice is cleared on each call, even when the ending wins over it, so it cannot come
// back in a later story.
TEST(Story_Choice, TheFirstRuleThatAppliesChoosesTheStory) {
    struct Case {
        const char* name;
        bool ending;
        const char* album;
        bool debug;
        const char* stageTable;
        std::string story;
    };
    const std::string table =
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n";
    // The next stage in these cases is stage 1. This table has its row, which names s1; the other
    // table has only stage 2, so the lookup finds no row and the story name is empty.
    const std::string one = table + "1,AREA_01,stage_001,gen_4colors,20,6000,bgm_02,bg_shrine,chara_kao,Stage_1,s1\n";
    const std::string none = table + "2,AREA_01,stage_002,gen_4colors,20,6000,bgm_02,bg_shrine,chara_kao,Stage_2,s2\n";
    const std::vector<Case> cases = {
        {"the ending first", true, "album", true, "one", "a014"},
        {"then the album's choice", false, "album", true, "one", "album"},
        {"then the debug story", false, "", true, "one", "debug"},
        {"then the next stage's", false, "", false, "one", "s1"},
        {"a next stage without a row has none", false, "", false, "none", ""},
    };
    for (const Case& c : cases) {
        StoryStage stage;
        Stage::LoadFromCsv(std::string(c.stageTable) == "one" ? one : none);
        UserData::ending = c.ending;
        AlbumSelectData::nextADV = c.album;
        stage.scene->debugADV = c.debug;
        // Set in each case but used only when debugADV is on and neither the ending nor the album
        // has decided.
        stage.scene->fileName = "debug";
        EXPECT_EQ(stage.scene->ChooseStory(), c.story) << c.name;
        EXPECT_TRUE(AlbumSelectData::nextADV.empty()) << c.name;
        Stage::Release();
    }
}

}  // namespace

namespace {

// The first story as a new player meets it after the first login, with the real sound manager:
// tapped through line by line until the first stage comes.
class Story_FirstStory : public ::testing::Test {
protected:
    // Sound has to be up before the story asks for music, so audio is initialised and the sound
    // manager created before the scene manager starts home. With no ending and no album choice
    // set, the story comes from the rules further down.
    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::Audio::Init(true);
        eng::Input::Reset();
        eng::EventSystem::Reset();
        AlbumSelectData::nextADV.clear();
        UserData::ending = false;
        RegisterShellTemplates();
        RegisterADVScene();
        RegisterSoundTemplates();
        world->CreateObject("UserData")->AddComponent<UserData>();
        world->Instantiate("SoundManager");
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        manager->startSceneName = SceneName::HOME;
        ASSERT_TRUE(frames::StepUntil(
            *world, [&] { return !manager->isSceneLoading && manager->currentScene; }, 1200));
    }
    void TearDown() override {
        world.reset();
        eng::World::SetCurrent(nullptr);
        eng::Input::Reset();
        eng::EventSystem::Reset();
    }

    SaveSandbox save;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    SceneManager* manager = nullptr;
};

TEST_F(Story_FirstStory, CastBackgroundTypedLinesAndMusicThenTheFirstStage) {
    manager->SetScene(SceneName::ADV, SceneName::PUZZLE);
    // Each flag latches with |= because the things looked for appear at different times and need
    // not be visible together.
    bool background = false, cast = false, typed = false, named = false, music = false;
    // The loop stops as soon as the change to the puzzle begins, or after 4000 frames, about 67
    // seconds, so a stuck story fails the last check and does not hang.
    for (int frame = 0; frame < 4000 && manager->currentSceneName != SceneName::PUZZLE; ++frame) {
        if (auto* story = dynamic_cast<ADVScene*>(manager->currentScene.Get())) {
            ADVController* player = story->ADVC.Get();
            const eng::SpriteRenderer* bg = player->backGround->spriteRenderer.Get();
            // An alpha above 0.99 counts only a finished fade, so a background that stays half
            // transparent does not pass.
            background |= bg->sprite && bg->sprite->name == "bg_shrine" && bg->color.a > 0.99f;
            for (const auto& slot : player->characters)
                cast |= slot->gameObject().activeSelf() && slot->spriteRenderer->sprite &&
                        slot->faceSpriteRenderer->sprite && slot->spriteRenderer->color.a > 0.99f;
            const std::string& shown = player->text->text;
            // Half typed means a proper beginning of the full line: not empty, not the whole text,
            // and rfind with position 0 finds it only at the start.
            typed |= !shown.empty() && shown != Localize::GetText("ADV_001_01") &&
                     Localize::GetText("ADV_001_01").rfind(shown, 0) == 0;
            named |= player->nameText->text == "Yuzu";
            const eng::AudioSource* bgm = SoundManager::Instance()->audioSourceBGM.Get();
            music |= bgm && bgm->clip && bgm->clip->name == "bgm_02" && bgm->loop;
        }
        // A tap every half second.
        if (frame % 30 == 29) eng::Input::PointerUp({540, 700});
        frames::Step(*world);
    }
    EXPECT_TRUE(background) << "the shrine behind the story";
    EXPECT_TRUE(cast) << "characters with bodies and faces";
    EXPECT_TRUE(typed) << "a line seen half typed";
    EXPECT_TRUE(named) << "the speaker's name";
    EXPECT_TRUE(music) << "the story's music, looping";
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE) << "and then the first stage";
}

}  // namespace
