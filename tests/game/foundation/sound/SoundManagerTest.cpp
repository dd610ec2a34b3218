/*
 * Tests the loading of clips, the pool of effect players, the mutes and the fades between music
 * tracks. Each test gets its own temporary assets folder with six generated silent clips of known
 * length, so the expected frame counts follow from the durations. Most tests call Load first, as
 * the manager finds clips in the dictionaries that loading fills, then start sounds and step world
 * and mixer together. Effects are checked on child objects of the manager, music on the manager's
 * own components.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/support/Loggeer.h"
#include "platform/Resources.h"

namespace {

// A silent 8 kHz mono 16-bit WAV of `seconds`; the silent backend times clips from the header.
std::string Wav(double seconds) {
    const uint32_t rate = 8000;
    // Two bytes a sample: Wav(0.5) has 4000 samples and so 8000 data bytes.
    const uint32_t bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string out;
    // WAV stores its numbers with the low byte first, whatever the byte order of the machine, so
    // they are written out byte by byte.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&out](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: of the 44 header bytes 36 remain,
    // plus the data.
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes a second, then the bytes of one sample and its bits; the three must agree for the
    // length to come out right.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    out += std::string(bytes, '\0');
    return out;
}

// An assets root of a few clips: three effects (one of 0.5 s) and two tracks.
class SoundAssets {
public:
    // The old root is remembered before anything changes, so the destructor can put it back.
    SoundAssets() : previous_(eng::AssetsRoot()) {
        static std::atomic<unsigned> counter{0};
        // The process id keeps parallel test runs apart, and the counter keeps fixtures within one
        // run apart.
        root_ = std::filesystem::temp_directory_path() /
                ("puzzle-sound-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "Sound/se");
        std::filesystem::create_directories(root_ / "Sound/bgm");
        Write("Sound/se/common_click.wav", Wav(0.5));
        Write("Sound/se/op_tvnoise.wav", Wav(1.5));
        Write("Sound/se/pz_swap.wav", Wav(0.1));
        Write("Sound/bgm/bgm_00.wav", Wav(2));
        Write("Sound/bgm/bgm_01.wav", Wav(2));
        Write("Sound/bgm/bgm_02.wav", Wav(2));
        eng::SetAssetsRoot(root_);
    }
    ~SoundAssets() {
        // The root is switched back before the folder disappears, so it never points at a deleted
        // folder.
        eng::SetAssetsRoot(previous_);
        std::error_code ec;
        // The form with an error code does not throw when the removal fails, which matters inside
        // a destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the original still uses it.
    SoundAssets(const SoundAssets&) = delete;
    SoundAssets& operator=(const SoundAssets&) = delete;

private:
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

struct Foundation_Sound : ::testing::Test {
    CapturedLog log;
    // Declared before the world and therefore destroyed after it, so the clips' folder exists as
    // long as the manager does.
    SoundAssets assets;
    eng::World world;
    SoundManager* sound = nullptr;

    void SetUp() override {
        RunState::Reset();
        eng::Audio::Init(true);
        eng::World::SetCurrent(&world);
        RegisterSoundTemplates();
        sound = world.Instantiate("SoundManager")->GetComponent<SoundManager>();
    }
    void TearDown() override { RunState::Reset(); }

    // One frame as the app runs it: the world, then the mixer.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            eng::Audio::Update();
        }
    }
    // Frames the routine took after its start.
    int RunToEnd(eng::RoutineHandle handle) {
        // The count is 0 for a routine that finished within its starting call. The limit of 1000
        // keeps a routine that never ends from hanging the test; the check after the loop then
        // fails.
        int frames = 0;
        while (handle.IsRunning() && frames < 1000) {
            Step();
            ++frames;
        }
        EXPECT_FALSE(handle.IsRunning());
        return frames;
    }
    void Load() { RunToEnd(sound->StartRoutine(sound->LoadSoundFile())); }
    // The music players on the manager (effects live on child objects).
    std::vector<eng::AudioSource*> MusicVoices() {
        std::vector<eng::AudioSource*> out;
        // Only the manager's own components are searched, so effect players on children do not
        // count. This is how a leftover track shows up, since audioSourceBGM names just one
        // player.
        for (auto& c : sound->gameObject().components())
            if (auto* s = dynamic_cast<eng::AudioSource*>(c.get()); s && s->music) out.push_back(s);
        return out;
    }
    std::string MusicName() {
        eng::AudioSource* s = sound->audioSourceBGM.Get();
        return s && s->clip ? s->clip->name : "";
    }
    bool Logged(const std::string& text) {
        for (const auto& line : Loggeer::logList)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Foundation_Sound, LoadingTakesOneFramePerClipAndCountsBothFolders) {
    // Set beforehand as a marker: if it is gone after loading, the option was replaced and not
    // kept.
    sound->soundOption.muteSE = true;
    eng::RoutineHandle load = sound->StartRoutine(sound->LoadSoundFile());
    EXPECT_EQ(RunToEnd(load), 6) << "3 effects and 3 tracks, one a frame";
    EXPECT_TRUE(Logged("Find SoundFile  se(3)  bgm(3)"));
    EXPECT_EQ(sound->DictionarySE.size(), 3u);
    EXPECT_EQ(sound->DictionaryBGM.count("bgm_01"), 1u);
    EXPECT_FALSE(sound->soundOption.muteSE) << "a fresh option at the end of loading";
    EXPECT_EQ(sound->soundOption.volumeSE, 1.f);
}

TEST_F(Foundation_Sound, TheRecordsMutesReachTheOptionAndTheLiveMusic) {
    Load();
    sound->StartBGM("bgm_01", true);
    // The record is created only after the music has started, so the mute must reach a track that
    // is already playing.
    UserData::DataBank = UserDataBank{};
    UserData::DataBank->muteSE = true;
    UserData::DataBank->muteBGM = true;
    sound->ApplyRecordMutes();
    EXPECT_TRUE(sound->soundOption.muteSE);
    EXPECT_TRUE(sound->soundOption.muteBGM);
    EXPECT_TRUE(sound->audioSourceBGM->mute);
    // A second start of the run keeps them: loading ends by taking the record's state again.
    Load();
    EXPECT_TRUE(sound->soundOption.muteSE && sound->soundOption.muteBGM);
}

TEST_F(Foundation_Sound, UnknownNamesLogARedLineAndPlayNothing) {
    Load();
    sound->StartBGM("bgm_01", true);
    EXPECT_EQ(sound->PlaySE("nope", false), nullptr);
    // The handle of a refused start is not running, so a caller waiting for it goes straight on.
    EXPECT_FALSE(sound->StartBGM("bgm_99", true).IsRunning());
    EXPECT_TRUE(Logged("<color=red>NotFound SE : nope</color>"));
    EXPECT_TRUE(Logged("<color=red>NotFound BGM : bgm_99</color>"));
    // Longer than a whole fade of 60 frames, so a fade begun by mistake would have silenced or
    // replaced the track by now.
    Step(70);
    EXPECT_EQ(MusicName(), "bgm_01") << "the music goes on";
    EXPECT_EQ(sound->audioSourceBGM->volume, SoundManager::kMusicVolume);
}

TEST_F(Foundation_Sound, AnEffectPlaysOnAPooledPlayerAndGoesBackWhenItEnds) {
    Load();
    eng::AudioSource* click = sound->PlaySE("common_click", false);
    ASSERT_NE(click, nullptr);
    eng::Object& player = click->gameObject();
    EXPECT_EQ(player.name(), "common_click");
    EXPECT_EQ(player.parent(), &sound->gameObject());
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(click->volume, 1.f);
    // The clip lasts 0.5 s, or 30 frames. After 29 it must still play; two more take it past its
    // end.
    Step(29);
    EXPECT_TRUE(player.activeSelf()) << "0.5 s has not passed";
    Step(2);
    EXPECT_FALSE(player.activeSelf()) << "back in the pool";
    // The same player comes out again for the next effect.
    EXPECT_EQ(sound->PlaySE("pz_swap", false), click);
    EXPECT_EQ(player.name(), "pz_swap");
}

TEST_F(Foundation_Sound, AnEffectStartedWhileMutedPlaysSilentlyAndStillReturns) {
    Load();
    // The switch returns the new state: true for muted here, false when it is called again below.
    EXPECT_TRUE(sound->SwitchMuteSE());
    eng::AudioSource* click = sound->PlaySE("common_click", false);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->volume, 0.f);
    // Muting only sets the volume to 0; the clip still runs its 30 frames, and so the player is
    // returned in the usual way.
    Step(31);
    EXPECT_FALSE(click->gameObject().activeSelf());
    EXPECT_FALSE(sound->SwitchMuteSE());
    EXPECT_EQ(sound->PlaySE("common_click", false)->volume, 1.f) << "mutes reach new effects only";
}

TEST_F(Foundation_Sound, ALoopingEffectPlaysUntilStoppedThenReturns) {
    Load();
    eng::AudioSource* noise = sound->PlaySE("pz_swap", true);
    ASSERT_NE(noise, nullptr);
    // The clip is 0.1 s long, so 120 frames are about twenty rounds of it. Without the loop it
    // would have been returned long before.
    Step(120);
    EXPECT_TRUE(noise->gameObject().activeSelf());
    EXPECT_TRUE(noise->isPlaying());
    // Nothing ends a looping effect by itself, so the caller has to keep the returned player and
    // stop it; one frame later it is back in the pool.
    noise->Stop();
    Step();
    EXPECT_FALSE(noise->gameObject().activeSelf());
}

TEST_F(Foundation_Sound, TheFirstTrackStartsAtOnceAtTheMusicVolume) {
    Load();
    sound->StartBGM("bgm_00", false);
    ASSERT_EQ(MusicName(), "bgm_00");
    eng::AudioSource* music = sound->audioSourceBGM.Get();
    EXPECT_EQ(music->volume, 0.2f) << "whatever volumeBGM says";
    EXPECT_FALSE(music->loop);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Foundation_Sound, TheSameTrackAgainChangesNothingWhateverItsLoopFlag) {
    Load();
    sound->StartBGM("bgm_01", true);
    eng::AudioSource* music = sound->audioSourceBGM.Get();
    Step(10);
    // Asks for the same track with the other loop flag. The running player must keep its own flag,
    // its volume and its position.
    sound->PlayBGM("bgm_01", false);
    Step(70);
    EXPECT_EQ(sound->audioSourceBGM.Get(), music);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->volume, 0.2f);
    // 10 and 70 frames make 80, or 1.33 s. That is within the 2 s clip, so the position has not
    // wrapped around.
    EXPECT_NEAR(music->time(), 80.0 / 60, 1e-9) << "not restarted";
}

TEST_F(Foundation_Sound, TheFadeTakesSixtyOneStepsToSilence) {
    Load();
    sound->StartBGM("bgm_01", true);
    eng::AudioSource* music = sound->audioSourceBGM.Get();
    std::vector<float> volumes;
    eng::RoutineHandle fade = sound->StartRoutine(sound->FadeOutBGM());
    // The routine runs up to its first wait when it is started, so this first reading is already
    // one step down.
    volumes.push_back(music->volume);
    while (fade.IsRunning() && volumes.size() < 100) {
        Step();
        volumes.push_back(music->volume);
    }
    ASSERT_EQ(volumes.size(), 61u) << "the first step at once, then one a frame";
    EXPECT_NEAR(volumes.front(), 0.2f * (1 - 1.f / 60), 1e-6);
    EXPECT_GT(volumes[59], 0.f) << "single precision leaves t just below 1 after 60 steps";
    EXPECT_EQ(volumes.back(), 0.f);
}

TEST_F(Foundation_Sound, AChangeFadesTheOldTrackThenStartsTheNewOne) {
    Load();
    sound->StartBGM("bgm_01", true);
    eng::RoutineHandle change = sound->StartBGM("bgm_02", true);
    // 60 and not 61, as the first fade step happens inside StartBGM; the new track starts in the
    // frame of the last one.
    EXPECT_EQ(RunToEnd(change), 60);
    EXPECT_EQ(MusicName(), "bgm_02");
    EXPECT_EQ(sound->audioSourceBGM->volume, 0.2f);
    // The old player is counted only after one more frame, when its removal has taken effect.
    Step();
    EXPECT_EQ(MusicVoices().size(), 1u) << "the old player is removed";
}

TEST_F(Foundation_Sound, AChangeWhileMutedSwapsAtOnceAndStaysMuted) {
    Load();
    sound->StartBGM("bgm_01", true);
    EXPECT_TRUE(sound->SwitchMuteBGM());
    EXPECT_TRUE(sound->audioSourceBGM->mute) << "muting acts on the live music";
    // With the music muted there is nothing to hear fading, so the swap is complete before the
    // call returns.
    EXPECT_FALSE(sound->StartBGM("bgm_02", true).IsRunning()) << "no fade";
    EXPECT_EQ(MusicName(), "bgm_02");
    EXPECT_TRUE(sound->audioSourceBGM->mute);
    EXPECT_FALSE(sound->SwitchMuteBGM());
    EXPECT_FALSE(sound->audioSourceBGM->mute);
}

// Two changes in quick succession once left an orphaned player that played on for ever.
TEST_F(Foundation_Sound, QuickChangesLeaveOneMusicVoice) {
    Load();
    sound->StartBGM("bgm_00", true);
    sound->StartBGM("bgm_01", true);
    // Stops 20 frames into a 60-frame fade, so the third request arrives while bgm_00 is still
    // going down and bgm_01 has not started.
    Step(20);
    eng::RoutineHandle last = sound->StartBGM("bgm_02", true);
    RunToEnd(last);
    Step();
    EXPECT_EQ(MusicName(), "bgm_02");
    ASSERT_EQ(MusicVoices().size(), 1u);
    // The one player left must also be the one the manager refers to, or nothing could stop or
    // mute it later.
    EXPECT_EQ(MusicVoices()[0], sound->audioSourceBGM.Get());
    // And back to the track that was fading: it stays, at full music volume again.
    sound->StartBGM("bgm_00", true);
    Step(10);
    // Only 10 frames into the fade, so bgm_02 is still the live track and is kept instead of being
    // started again.
    sound->StartBGM("bgm_02", true);
    // Longer than a full fade, so if the abandoned change to bgm_00 were still running it would
    // have taken over by now.
    Step(100);
    EXPECT_EQ(MusicName(), "bgm_02");
    EXPECT_EQ(sound->audioSourceBGM->volume, 0.2f);
    EXPECT_EQ(MusicVoices().size(), 1u);
}

TEST_F(Foundation_Sound, ASecondManagerRemovesItself) {
    SoundManager* second = world.CreateObject("Another")->AddComponent<SoundManager>();
    // The second manager is gone after one frame, and the instance must still be the first one.
    Step();
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(world.FindAll<SoundManager>().size(), 1u);
    (void)second;
}

}  // namespace
