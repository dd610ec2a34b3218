/*
 * Runs the album inside the real scene shell: from home to the list of episodes, into a story and
 * back. Open() loads a small table, sets the player's cleared count and endings, then switches
 * scene, in that order, so that the cells are built from those values. A tapped cell hands its
 * script name to the story screen through the static AlbumSelectData::nextADV, which the story
 * empties as it starts. That value, the tables, the input and the current world all outlive a
 * test, so set-up and tear-down clear them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "audio/Audio.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_MainStage.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tables/Localize.h"
#include "home/album/AlbumCell.h"
#include "home/album/AlbumDataBank.h"
#include "home/album/AlbumScene.h"
#include "input/Input.h"
#include "story/StoryFixture.h"
#include "story/player/ADVScene.h"
#include "story/player/AlbumSelectData.h"

namespace {

// Rows in these tests follow this order; the last column is the number of cleared stages that
// opens the episode.
const char* kHeader = "id,titleNameKey,summaryKey,advFileName,releaseStageLevel\n";

// The shell with the album and the story screen, a logged-in new player whose cleared-stage
// count the test sets, and an album table of the test's own.
class Home_Album : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::Input::Reset();
        eng::EventSystem::Reset();
        AlbumSelectData::nextADV.clear();
        // One script ends at once for a quick return, the other changes the music first and waits,
        // so that the change can be seen.
        assets.Script("short.txt", "END\n");
        assets.Script("tune.txt", "BGM,bgm_03\nWAIT,1\nEND\n");
        eng::Audio::Init(true);
        // Templates are registered before anything is built, since the objects below are created
        // by name.
        RegisterSoundTemplates();
        RegisterShellTemplates();
        RegisterADVScene();
        RegisterAlbumScene();
        // The columns are key, Japanese and English. The tests expect the English text.
        StoryStage::Texts("T1,はじまり,The Start\nS1,あらすじ,Summary\nT2,つづき,Next\nS2,その後,After\n");
        ASSERT_EQ(BackendSandbox::NewPlayer(*world, backend), LoginState::SuccessNewUser);
        world->Instantiate("SoundManager");
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        // Set before the first frame is stepped, so that the manager starts on home.
        manager->startSceneName = SceneName::HOME;
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); }));
    }
    void TearDown() override {
        // The sandbox was made on this world, so it goes first, while the world still exists.
        backend.reset();
        world.reset();
        // The world is gone by now, and the current-world pointer must not be left pointing at it.
        eng::World::SetCurrent(nullptr);
        eng::Input::Reset();
        eng::EventSystem::Reset();
        AlbumDataBank::Release();
        Localize::Release();
        AlbumSelectData::nextADV.clear();
    }

    void Step(int count = 1) { frames::Step(*world, count); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    // The name changes as soon as a switch is asked for, so it proves nothing alone. The loading
    // must be over and the new scene must be there too.
    bool On(SceneName name) const {
        return manager->currentSceneName == name && !manager->isSceneLoading && manager->currentScene;
    }
    // The album of `rows` for a player with `cleared` stages and `endings` endings seen.
    void Open(const std::string& rows, int cleared, int endings = 0) {
        AlbumDataBank::LoadFromCsv(std::string(kHeader) + rows);
        backend->SetCounter(GS2Data_MainStage::kClearCounter, cleared);
        UserData::DataBank->endingCount = endings;
        manager->SetScene(SceneName::ALBUM, SceneName::NONE);
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::ALBUM); }));
    }
    std::vector<AlbumCell*> Cells() const {
        // Gives null when another scene is showing, and the result is then an empty list instead
        // of a crash.
        auto* scene = dynamic_cast<AlbumScene*>(manager->currentScene.Get());
        std::vector<AlbumCell*> cells;
        if (!scene) return cells;
        for (const auto& child : scene->albumController->root->children())
            if (auto* c = child->GetComponent<AlbumCell>()) cells.push_back(c);
        return cells;
    }
    // Locking touches the button, both texts and the mask together, so all of them are tested. A
    // cell that is half open is neither Unlocked nor Locked.
    static bool Unlocked(const AlbumCell* c) {
        return c->playButton->gameObject().activeSelf() && c->playButton->interactable &&
               c->title->gameObject().activeSelf() && c->summary->gameObject().activeSelf() && c->mask->color.a == 0;
    }
    static bool Locked(const AlbumCell* c) {
        return !c->playButton->gameObject().activeSelf() && !c->playButton->interactable &&
               !c->title->gameObject().activeSelf() && !c->summary->gameObject().activeSelf() &&
               c->mask->color == eng::Color{0, 0, 0, AlbumCell::kLockedAlpha} && c->number->gameObject().activeSelf();
    }

    static std::string Music() {
        const SoundManager* sound = SoundManager::Instance();
        const eng::AudioSource* bgm = sound ? sound->audioSourceBGM.Get() : nullptr;
        // With no sound manager, source or clip the name is empty, so a wait on a track's name
        // just goes on.
        return bgm && bgm->clip ? bgm->clip->name : "";
    }

    SaveSandbox save;
    StoryAssets assets;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    std::optional<BackendSandbox> backend;
    SceneManager* manager = nullptr;
};

TEST_F(Home_Album, EpisodesUnlockAtTheirClearCountOrAfterAnyEnding) {
    const std::string rows = "1,T1,S1,short,0\n2,T2,S2,adv_002,20\n3,T2,S2,adv_003,21\n";
    // Twenty clears against the levels 0, 20 and 21 test the edge: 20 is enough for 20 but one
    // short of 21.
    Open(rows, 20);
    std::vector<AlbumCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->number->text, "1");
    EXPECT_EQ(cells[0]->title->text, "The Start");
    EXPECT_EQ(cells[0]->summary->text, "Summary");
    EXPECT_TRUE(Unlocked(cells[0])) << "level 0 is always open";
    EXPECT_TRUE(Unlocked(cells[1])) << "20 cleared opens level 20";
    EXPECT_TRUE(Locked(cells[2])) << "but not 21: only its number shows, under the dark mask";

    // A locked cell's button does nothing even when pressed.
    cells[2]->playButton->onClick.Invoke();
    EXPECT_FALSE(manager->isSceneLoading);
    EXPECT_TRUE(AlbumSelectData::nextADV.empty());

    manager->SetScene(SceneName::HOME, SceneName::NONE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); }));
    // With 0 clears the levels 20 and 21 would stay locked, so the one ending alone must open
    // them. The cells are fetched anew because the earlier ones belonged to the album that was
    // left.
    Open(rows, 0, 1);
    for (AlbumCell* c : Cells()) EXPECT_TRUE(Unlocked(c)) << c->number->text << ": an ending opens every episode";
}

TEST_F(Home_Album, AnUnlockedEpisodePlaysAndTheAlbumComesBackAfterIt) {
    Open("1,T1,S1,short,0\n", 0);
    AlbumCell* cell = Cells().at(0);
    frames::Tap(*world, cell->playButton->gameObject());
    // These are read before any further frame: the tap itself names the story as current, the
    // album as the scene to return to and the script to play.
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV);
    EXPECT_EQ(manager->nextSceneName, SceneName::ALBUM);
    EXPECT_EQ(AlbumSelectData::nextADV, "short");
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
    auto* story = dynamic_cast<ADVScene*>(manager->currentScene.Get());
    ASSERT_NE(story, nullptr);
    // short.txt holds just END, so one command shows that this script was loaded and not another.
    EXPECT_EQ(story->ADVC->commandDatas.size(), 1u) << "the episode's script";
    // The story takes the name and clears it, so a later story does not start this episode again.
    EXPECT_TRUE(AlbumSelectData::nextADV.empty());
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ALBUM); }, 400)) << "a fresh album after the story";
    EXPECT_EQ(Cells().size(), 1u);
}

// The album plays the hub's music, from home as after a story that brought its own.
TEST_F(Home_Album, AfterAnEpisodeWithItsOwnMusicTheHubsMusicComesBack) {
    Open("1,T1,S1,tune,0\n", 0);
    EXPECT_EQ(Music(), "bgm_01") << "home's music goes on";
    frames::Tap(*world, Cells().at(0)->playButton->gameObject());
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
    ASSERT_TRUE(StepUntil([&] { return Music() == "bgm_03"; })) << "the episode's music";
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ALBUM); }, 600));
    // The return may take time, so the track gets up to 120 frames after the album is shown.
    EXPECT_TRUE(StepUntil([&] { return Music() == "bgm_01"; }, 120)) << "the album's music again";
    const eng::AudioSource* bgm = SoundManager::Instance()->audioSourceBGM.Get();
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->loop);
}

TEST_F(Home_Album, AnEmptyTableShowsAnEmptyListAndCloseGoesHome) {
    Open("", 5);
    EXPECT_TRUE(Cells().empty());
    auto* scene = dynamic_cast<AlbumScene*>(manager->currentScene.Get());
    frames::Tap(*world, scene->closeButton->gameObject());
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

TEST(Home_AlbumTable, RowsReadInOrderAndABrokenOneIsSkipped) {
    SaveSandbox save;
    // The middle row has a word for its level and is dropped, so the third row moves up to index
    // 1.
    AlbumDataBank::LoadFromCsv(std::string(kHeader) + "1,T1,S1,adv_001,0\n2,T2,S2,adv_002,lots\n3,T3,S3,adv_003,40\n");
    const auto& rows = AlbumDataBank::Data().dataList;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].advFileName, "adv_003");
    EXPECT_EQ(rows[1].releaseStageLevel, 40);
    EXPECT_TRUE(save.ErrorMentions("releaseStageLevel \"lots\" is not an integer"));
    // Row "3" sits at index 1 after the skip, so finding it shows that the lookup goes by id and
    // not by position.
    ASSERT_NE(AlbumDataBank::GetData("3"), nullptr);
    EXPECT_EQ(AlbumDataBank::GetData("4"), nullptr);
    // Drops the test's rows, so that the next Data() call loads the shipped table.
    AlbumDataBank::Release();

    // The shipped album: an episode for every chapter and the ending, each with its texts.
    ASSERT_EQ(AlbumDataBank::Data().dataList.size(), 25u);
    for (const AlbumData& row : AlbumDataBank::Data().dataList) {
        EXPECT_FALSE(Localize::GetText(row.titleNameKey).empty()) << row.id;
        EXPECT_FALSE(Localize::GetText(row.summaryKey).empty()) << row.id;
    }
    EXPECT_EQ(AlbumDataBank::Data().dataList.back().advFileName, "a014");
    AlbumDataBank::Release();
    // GetText above filled the static text table, so it is released along with the album's.
    Localize::Release();
}

}  // namespace
