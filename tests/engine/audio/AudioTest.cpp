/*
 * Tests clip loading, header parsing and voice playback with sound files assembled byte by byte in
 * a temporary assets folder. The builders at the top produce small WAV and Ogg images whose
 * lengths are easy to work out. The fixture points the assets root at its own folder, collects
 * error lines and starts audio in silent mode, so playing time advances with stepped frames and
 * not with a clock. The last two tests leave that setup: one reads the shipped clips, the other
 * starts the SDL_mixer backend.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioFormat.h"
#include "core/Log.h"
#include "core/World.h"
#include "platform/Resources.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as WAV and Ogg require, whatever the machine's own order: 0x0102
// becomes 02 01. Bits above the lowest 16 are dropped.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

struct WavLayout {
    uint32_t rate = 8000;
    uint16_t channels = 1;
    uint32_t frames = 8000;
    // Written before the data chunk; an odd size checks the pad byte.
    std::string extraChunkBody;
    // When set, the data chunk claims this size (a truncated file).
    uint32_t declaredDataSize = 0;
};

// Assembles a 16-bit PCM file, hence the factor 2 for bytes per sample. The defaults give a
// 44-byte header and 8000 * 1 * 2 = 16000 bytes of silence, which is one second.
std::string WavBytes(const WavLayout& w) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    Put32(fmt, w.rate * w.channels * 2);
    Put16(fmt, static_cast<uint16_t>(w.channels * 2));
    Put16(fmt, 16);
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    body += fmt;
    if (!w.extraChunkBody.empty()) {
        body += "LIST";
        Put32(body, static_cast<uint32_t>(w.extraChunkBody.size()));
        body += w.extraChunkBody;
        // RIFF chunks start on even offsets, and the pad byte is not counted in the chunk's size:
        // "INFOabc" declares 7 bytes but takes up 8.
        if (w.extraChunkBody.size() % 2) body += '\0';
    }
    uint32_t dataSize = w.frames * w.channels * 2;
    body += "data";
    // Zero means "declare the true size". Any other value changes the claim alone; the bytes that
    // follow stay the same.
    Put32(body, w.declaredDataSize ? w.declaredDataSize : dataSize);
    body += std::string(dataSize, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

AudioFileInfo ParseWav(const std::string& bytes) {
    std::istringstream in(bytes);
    return ReadWavInfo(in, bytes.size());
}

// An Ogg page header (CRC left zero: the reader does not check it) followed by its body.
std::string OggPage(uint64_t granule, uint32_t serial, const std::string& body) {
    // The body travels as one segment with a one-byte length, so it must stay below 255 bytes,
    // since 255 would mark a packet that continues. The longest body used here has 200.
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    Put32(p, static_cast<uint32_t>(granule));
    Put32(p, static_cast<uint32_t>(granule >> 32));
    Put32(p, serial);
    Put32(p, 0);
    Put32(p, 0);
    p += static_cast<char>(1);
    p += static_cast<char>(body.size());
    return p + body;
}

std::string VorbisIdHeader(uint32_t rate) {
    // The hex escape ends before the `v`, which is no hex digit, so the packet starts with byte 1
    // and then "vorbis". Version 0, two channels and the rate follow; the rest is zero filler.
    std::string h = "\x01vorbis";
    Put32(h, 0);
    h += static_cast<char>(2);
    Put32(h, rate);
    h += std::string(11, '\0');
    return h;
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture never share a folder.
        root_ = fs::temp_directory_path() /
                ("audio_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which would otherwise show up in
        // folder listings.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Sound/se");
        oldRoot_ = AssetsRoot();
        SetAssetsRoot(root_);
        // Keeps error lines alone; tests count them to see that a failure was reported. The
        // previous sink is kept for `TearDown`.
        oldSink_ = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors_.push_back(line);
        });
        Log::SetQuiet(true);
        Audio::Init(true);
    }
    void TearDown() override {
        // Audio goes down while the test's sink and root are still in place. The sink captures
        // `this`, so it has to be replaced before the fixture is gone.
        Audio::Shutdown();
        Log::SetQuiet(false);
        Log::SetSink(oldSink_);
        SetAssetsRoot(oldRoot_);
        fs::remove_all(root_);
    }
    // Binary mode matters, since the files hold raw bytes that must not go through newline
    // translation.
    void Write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    AudioSource* Source(const AudioClipPtr& clip) {
        auto* s = world_.CreateObject("voice")->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    // One frame as the engine runs it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The world steps before audio updates, and one such pair counts as a sixtieth of a
            // second in the tests below.
            world_.Step();
            Audio::Update();
        }
    }

    fs::path root_, oldRoot_;
    Log::Sink oldSink_;
    std::vector<std::string> errors_;
    World world_;
};

using Engine_Audio = AudioFixture;

// 4000 samples at 8000 per second last 0.5 s, or 30 frames, so the voice must survive frame 29 and
// be over at frame 30.
TEST_F(Engine_Audio, ClipPlaysForItsLengthThenStops) {
    Write("Sound/se/half.wav", WavBytes({.rate = 8000, .frames = 4000}));
    auto clip = LoadClip("Sound/se/half");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "half");
    EXPECT_DOUBLE_EQ(clip->length, 0.5);
    auto* s = Source(clip);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(29);
    EXPECT_TRUE(s->isPlaying()) << "29 frames are less than half a second";
    Frames(1);
    EXPECT_FALSE(s->isPlaying()) << "30 frames are half a second";
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "an ended clip plays again from its start";
}

TEST_F(Engine_Audio, LoopingClipKeepsPlayingUntilStopped) {
    Write("Sound/se/one.wav", WavBytes({.rate = 8000, .frames = 8000}));
    auto* s = Source(LoadClip("Sound/se/one"));
    s->Play();
    // The sound manager sets the loop flag right after starting the voice.
    s->loop = true;
    // The clip lasts 60 frames, so 150 frames carry the voice past two ends, into its third round.
    Frames(150);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // Switching the loop off lets the voice finish the cycle it is in (frames 60..120 here).
    s->Play();
    // 70 frames end ten frames into the second cycle. With the loop off, 49 more reach frame 119
    // and the voice still plays; the next one completes the cycle at 120.
    Frames(70);
    s->loop = false;
    Frames(49);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

// Volumes are clamped to 0..1 and scaled to 0..128 with rounding: 0.2 * 128 = 25.6 gives 26, and
// 0.1 gives 12.8 and so 13. `Play` applies the volume at once, while later changes to volume or
// mute take effect with the next frame.
TEST_F(Engine_Audio, VolumeAndMuteMapToTheMixerRange) {
    struct Case {
        float volume;
        bool mute;
        int mixer;
    };
    for (Case c : {Case{1, false, 128}, Case{0.5f, false, 64}, Case{0.2f, false, 26}, Case{0, false, 0},
                   Case{1.5f, false, 128}, Case{-1, false, 0}, Case{1, true, 0}})
        EXPECT_EQ(Audio::MixerVolume(c.volume, c.mute), c.mixer) << c.volume << (c.mute ? " muted" : "");

    Write("Sound/se/one.wav", WavBytes({.rate = 8000, .frames = 8000}));
    auto* s = Source(LoadClip("Sound/se/one"));
    s->volume = 0.2f;
    s->Play();
    EXPECT_EQ(s->appliedVolume(), 26);
    s->mute = true;
    Frames(1);
    EXPECT_EQ(s->appliedVolume(), 0);
    EXPECT_TRUE(s->isPlaying()) << "a muted voice keeps playing";
    s->mute = false;
    s->volume = 0.1f;
    Frames(1);
    EXPECT_EQ(s->appliedVolume(), 13) << "volume changes every frame (a fade)";
    // One muted frame, one faded frame and these 58 make 60, the clip's full second: muting must
    // not hold back its end.
    Frames(58);
    EXPECT_FALSE(s->isPlaying()) << "and it still ends with its clip";
}

TEST_F(Engine_Audio, OneMusicVoiceAndSourcesThatCannotPlay) {
    Write("Sound/bgm/a.wav", WavBytes({.rate = 8000, .frames = 8000}));
    auto clip = LoadClip("Sound/bgm/a");
    auto* first = Source(clip);
    auto* second = Source(clip);
    auto* effect = Source(clip);
    // The flag is set before `Play`, and the three sources share one clip, so what separates the
    // voices is the flag and not the clip.
    first->music = second->music = true;
    first->loop = second->loop = true;
    first->Play();
    effect->Play();
    second->Play();
    EXPECT_FALSE(first->isPlaying()) << "the newer music source took the music voice";
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(effect->isPlaying()) << "effects do not share the music voice";

    second->gameObject().SetActive(false);
    EXPECT_FALSE(second->isPlaying()) << "a voice stops with its object";
    second->Play();
    EXPECT_FALSE(second->isPlaying()) << "an inactive source does not start";
    auto* empty = Source(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    // Destroys an object whose voice is still sounding. Nothing is asserted afterwards; the two
    // frames just have to run with the source gone.
    world_.Destroy(&effect->gameObject());
    Frames(2);
}

TEST_F(Engine_Audio, WavHeaderLengths) {
    struct Case {
        const char* what;
        WavLayout layout;
        double seconds;
    };
    // Expected lengths are sample frames over rate, as in 2205 / 22050 = 0.1. The truncated case
    // claims 160000 bytes, ten seconds, but holds 1600, and the length must follow the bytes that
    // are there.
    std::vector<Case> cases = {
        {"mono", {.rate = 22050, .frames = 2205}, 0.1},
        {"stereo", {.rate = 44100, .channels = 2, .frames = 44100}, 1.0},
        {"odd chunk before the data", {.rate = 8000, .frames = 2000, .extraChunkBody = "INFOabc"}, 0.25},
        {"truncated data", {.rate = 8000, .frames = 800, .declaredDataSize = 160000}, 0.1},
    };
    for (const Case& c : cases) {
        AudioFileInfo info = ParseWav(WavBytes(c.layout));
        ASSERT_TRUE(info.ok()) << c.what << ": " << info.error;
        EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.what;
        EXPECT_EQ(info.sampleRate, static_cast<int>(c.layout.rate)) << c.what;
        EXPECT_EQ(info.channels, c.layout.channels) << c.what;
    }

    std::string good = WavBytes({});
    std::string zeroRate = good;
    // Offset 28 is the byte rate of the format chunk; the sample rate at offset 24 stays intact.
    zeroRate.replace(28, 4, std::string(4, '\0'));
    // A data chunk with no format chunk before it gives nothing to compute a length from.
    std::string dataFirst = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
    // The cuts are chosen by position: 30 bytes end inside the format chunk, and 36 end right
    // behind it, before the data chunk starts.
    for (const std::string& bad : {std::string(), std::string("RIFF"), "RIFX" + good.substr(4), good.substr(0, 30),
                                   zeroRate, dataFirst, good.substr(0, 36)})
        EXPECT_FALSE(ParseWav(bad).ok()) << "a broken header of " << bad.size() << " bytes";
}

TEST_F(Engine_Audio, OggLengthFromTheLastGranule) {
    std::string head = OggPage(0, 7, VorbisIdHeader(44100));
    std::string other = OggPage(999999, 8, "x");
    // The clip's stream has serial 7 and ends at sample 88200, so 88200 / 44100 = 2 s. The final
    // page belongs to serial 8, and its larger granule must not count.
    Write("Sound/bgm/song.ogg", head + OggPage(44100, 7, "abc") + OggPage(88200, 7, "def") + other);
    auto clip = LoadClip("Sound/bgm/song");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length, 2.0) << "the last page of the clip's own stream";

    // A granule of all ones is Ogg's mark for a page on which no packet ends, so it gives no
    // position and the reader has to estimate.
    std::string noEnd = head + OggPage(~uint64_t(0), 7, std::string(200, 'z'));
    std::istringstream in(noEnd);
    AudioFileInfo info = ReadOggInfo(in, noEnd.size());
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info.estimated) << "no granule: a guess from the size";
    EXPECT_GT(info.seconds, 0);
}

TEST_F(Engine_Audio, BrokenClipsAreLoggedAndSkipped) {
    Write("Sound/se/broken.wav", "RIFF\x04\0\0\0WAVE");
    Write("Sound/se/fake.ogg", "OggS but nothing else");
    EXPECT_EQ(LoadClip("Sound/se/broken"), nullptr);
    EXPECT_EQ(LoadClip("Sound/se/fake"), nullptr);
    EXPECT_EQ(LoadClip("Sound/se/absent"), nullptr);
    EXPECT_EQ(LoadClip("../Sound/se/broken"), nullptr);
    // Each of the four loads logs one error, in call order, including the path that climbs out
    // with "..". That order is what the indexes below rely on.
    ASSERT_EQ(errors_.size(), 4u);
    EXPECT_NE(errors_[0].find("broken"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[2].find("absent"), std::string::npos) << errors_[2];
}

TEST_F(Engine_Audio, LoadAllClipsOfAFolderSortedByName) {
    Write("Sound/se/pz_swap.wav", WavBytes({}));
    Write("Sound/se/common_click.wav", WavBytes({.frames = 800}));
    Write("Sound/se/home_starget.ogg", OggPage(0, 1, VorbisIdHeader(8000)) + OggPage(4000, 1, "a"));
    Write("Sound/se/notes.txt", "not a clip");
    Write("Sound/se/zz_broken.wav", "RIFF");
    Write("Sound/se/.gitkeep", "");
    // The files were written out of order, and the text file and `.gitkeep` must be passed over
    // without an error. The trailing slash must not alter the cache path either: the later
    // `LoadClip` without it has to return the same pointer.
    auto clips = LoadAllClips("Sound/se/");
    std::vector<std::string> names;
    for (auto& c : clips) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"common_click", "home_starget", "pz_swap"}));
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_DOUBLE_EQ(clips[0]->length, 0.1);
    EXPECT_DOUBLE_EQ(clips[1]->length, 0.5);
    EXPECT_EQ(errors_.size(), 1u) << "the broken clip is logged";
    EXPECT_EQ(LoadClip("Sound/se/pz_swap"), clips[2]) << "clips are cached by path";

    EXPECT_TRUE(LoadAllClips("Sound/none").empty());
    EXPECT_TRUE(LoadAllClips("/etc").empty());
}

// The shipped clips: every one parses, with a length that fits its kind.
TEST_F(Engine_Audio, ShippedClipsAreReadable) {
    // Goes back from the empty temporary folder to the real assets. `TearDown` sets the same root
    // again.
    SetAssetsRoot(oldRoot_);
    auto se = LoadAllClips("Sound/se");
    auto bgm = LoadAllClips("Sound/bgm");
    EXPECT_GE(se.size(), 36u);
    EXPECT_GE(bgm.size(), 6u);
    for (auto& c : se) EXPECT_TRUE(c->length >= 0.05 && c->length <= 3) << c->name << " " << c->length;
    for (auto& c : bgm) EXPECT_TRUE(c->length >= 15 && c->length <= 45) << c->name << " " << c->length;
    // The streamed message is evaluated only when the check fails, so `front` is not called on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The SDL_mixer backend on SDL's dummy driver: voices start at the end of the frame.
TEST_F(Engine_Audio, MixerBackendOnTheDummyDriver) {
    // The final 0 leaves a driver already chosen in the environment alone.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Twenty seconds of sound, so that no voice can run out while the test is going on; here an
    // ended voice must mean it was stopped or replaced.
    Write("Sound/se/long.wav", WavBytes({.rate = 8000, .frames = 8000 * 20}));
    auto clip = LoadClip("Sound/se/long");
    ASSERT_TRUE(clip);
    // `SetUp` has already started audio in silent mode, so this call switches a running system
    // over.
    Audio::Init(false);
    if (Audio::IsSilent()) GTEST_SKIP() << "no SDL audio here";
    auto* effect = Source(clip);
    auto* musicA = Source(clip);
    auto* musicB = Source(clip);
    musicA->music = musicB->music = true;
    effect->volume = 0.5f;
    effect->Play();
    musicA->Play();
    EXPECT_TRUE(effect->isPlaying()) << "requested voices count as playing";
    Frames(1);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(musicA->isPlaying());
    EXPECT_EQ(effect->appliedVolume(), 64);
    musicB->Play();
    Frames(1);
    EXPECT_FALSE(musicA->isPlaying());
    EXPECT_TRUE(musicB->isPlaying());
    effect->Stop();
    EXPECT_FALSE(effect->isPlaying());
    // `TearDown` calls this again, so shutting down twice has to work.
    Audio::Shutdown();
    EXPECT_FALSE(musicB->isPlaying()) << "shutting down ends every voice";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
