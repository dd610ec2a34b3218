/*
 * Loads clips, caches them by file and runs the voices that play them. Play only marks a source as
 * pending and lists it in the shared state; Audio::Update later walks that list, and Sync hands
 * pending voices to the mixer, passes on volume changes and drops voices that have ended. A
 * started voice gets a serial, noted both in the source and against its channel, so a source can
 * tell when its channel has gone to another voice. While the mixer is closed, the same calls judge
 * the end of a voice from the clip's length and the world's time.
 */
#include "audio/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "audio/AudioFormat.h"
#include "audio/AudioMixer.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/World.h"
#include "platform/Resources.h"

namespace eng {
namespace {

// Negative, so the tests for channel_ >= 0 skip it, yet distinct from the -1 that means no
// channel.
constexpr int kMusicChannel = -2;
constexpr std::array<std::string_view, 3> kClipExtensions{"", ".wav", ".ogg"};
constexpr std::array<std::string_view, 2> kFolderExtensions{".wav", ".ogg"};

// Never destroyed: clips and sources may outlive everything else at exit.
struct AudioState {
    std::vector<AudioSource*> voices;
    std::vector<AudioClip*> clips;
    // Weak, so the cache keeps no clip alive by itself; an expired entry is overwritten at the
    // next load of its file.
    std::map<std::string, std::weak_ptr<AudioClip>> cache;
    // Serial of the voice last started on each channel. 0 means none, which is why nextSerial
    // begins at 1.
    std::array<uint64_t, Audio::kEffectChannels> channelSerial{};
    uint64_t musicSerial = 0;
    uint64_t nextSerial = 1;
    // The source holding the one music voice, in either backend.
    AudioSource* musicOwner = nullptr;
};

AudioState& State() {
    static auto* state = new AudioState;
    return *state;
}

void Forget(std::vector<AudioSource*>& v, AudioSource* s) { v.erase(std::remove(v.begin(), v.end(), s), v.end()); }

AudioClipPtr LoadResolved(const std::string& path, const std::string& name,
                          std::span<const std::string_view> extensions) {
    if (!IsSafeResourcePath(path)) return nullptr;
    auto file = ResolveResource(path, extensions);
    if (!file) {
        Log::Error("audio clip not found: \"" + path + "\"");
        return nullptr;
    }
    // Keyed by file, so a moved assets root never hands out another root's clip.
    auto& cache = State().cache;
    // Normalising folds spellings such as "a/./b.wav" and "a/b.wav" into one key.
    std::string key = file->lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    // A failure is not remembered: the next request for the path reads the file and logs again.
    AudioFileInfo info = ReadAudioFileInfo(*file);
    if (!info.ok()) {
        Log::Error("audio clip \"" + path + "\" is unreadable (" + file->filename().string() + ": " + info.error + ")");
        return nullptr;
    }
    if (info.estimated) Log::Warning("audio clip \"" + path + "\": length estimated from the file size");
    auto clip = std::make_shared<AudioClip>(name, *file, info.seconds);
    cache[key] = clip;
    return clip;
}

}  // namespace

AudioClip::AudioClip(std::string n, std::filesystem::path f, double len)
    : name(std::move(n)), length(len), file(std::move(f)) {
    // Listed by address so that Shutdown can drop the mixer data of the clips still alive; the
    // destructor must take the entry out again.
    State().clips.push_back(this);
}

AudioClip::~AudioClip() {
    auto& clips = State().clips;
    clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

AudioClipPtr LoadClip(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    return LoadResolved(path, stem, kClipExtensions);
}

std::vector<AudioClipPtr> LoadAllClips(const std::string& folder) {
    std::vector<AudioClipPtr> out;
    if (!IsSafeResourcePath(folder)) return out;
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    for (const std::string& stem : ListResourceFolder(base)) {
        // Other files of the folder (notes, pictures) are no clips.
        if (!ResolveResource(base + "/" + stem, kFolderExtensions)) continue;
        if (auto clip = LoadResolved(base + "/" + stem, stem, kFolderExtensions)) out.push_back(std::move(clip));
    }
    return out;
}

// ---- AudioSource

AudioSource::~AudioSource() { EndVoice(); }

double AudioSource::Now() const { return gameObject().world().time(); }

// Does not wrap for a looping clip: 5 s into a 2 s loop it returns 5, not 1.
double AudioSource::time() const { return playing_ ? Now() - startTime_ : 0; }

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": Play without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": cannot play while inactive");
        return;
    }
    // Leaving the list before the push below keeps a restarted source from being listed twice. It
    // also clears musicOwner if this source held it, so an owner found below is another source.
    EndVoice();
    auto& st = State();
    if (music) {
        if (st.musicOwner) st.musicOwner->EndVoice();
        st.musicOwner = this;
    }
    playing_ = true;
    // The silent backend has nothing to start, so there the voice counts as running from this
    // moment.
    pending_ = !Audio::IsSilent();
    startTime_ = Now();
    loopSeenAt_ = -1;
    appliedVolume_ = Audio::MixerVolume(volume, mute);
    st.voices.push_back(this);
}

void AudioSource::Stop() { EndVoice(); }

void AudioSource::OnDisable() { EndVoice(); }

// Routines change volume and mute during the frame; new voices wait for Audio::Update.
void AudioSource::LateUpdate() {
    if (!pending_) Sync();
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // Play has been accepted but the mixer has no channel yet, so asking it would wrongly report
    // the end.
    if (pending_) return true;
    if (!Audio::IsSilent()) {
        auto& st = State();
        if (channel_ == kMusicChannel) return st.musicSerial == serial_ && AudioMixer::MusicPlaying();
        return channel_ >= 0 && st.channelSerial[channel_] == serial_ && AudioMixer::EffectPlaying(channel_);
    }
    if (loop) return true;
    double len = clip ? clip->length : 0;
    // For a 2 s clip started at 10 and last seen looping at 15, floor(5 / 2) + 1 gives 3 cycles,
    // so the voice ends 6 s after its start, at 16.
    double end = len;
    // A clip that looped until now finishes the cycle it is in.
    if (loopSeenAt_ >= 0 && len > 0) end = (std::floor((loopSeenAt_ - startTime_) / len) + 1) * len;
    return Now() - startTime_ < end;
}

// Also runs for sources that are not playing, where it only resets fields. The mixer is told to
// stop only when the serials match; otherwise a source whose channel was taken over would cut off
// the newer voice.
void AudioSource::EndVoice() {
    if (playing_ && !pending_ && !Audio::IsSilent()) {
        auto& st = State();
        if (channel_ == kMusicChannel && st.musicSerial == serial_) {
            AudioMixer::StopMusic();
            st.musicSerial = 0;
        } else if (channel_ >= 0 && st.channelSerial[channel_] == serial_) {
            AudioMixer::StopEffect(channel_);
            st.channelSerial[channel_] = 0;
        }
    }
    if (playing_) Forget(State().voices, this);
    if (State().musicOwner == this) State().musicOwner = nullptr;
    playing_ = pending_ = false;
    channel_ = -1;
    serial_ = 0;
}

void AudioSource::Sync() {
    if (!playing_) return;
    int vol = Audio::MixerVolume(volume, mute);
    auto& st = State();
    if (pending_) {
        pending_ = false;
        // Overwriting the serial of a reused channel is what ends its former voice: that source's
        // isPlaying turns false, and its next Sync drops it without touching the channel.
        serial_ = st.nextSerial++;
        bool ok = false;
        if (clip && music) {
            ok = AudioMixer::PlayMusic(*clip, loop, vol);
            if (ok) {
                channel_ = kMusicChannel;
                st.musicSerial = serial_;
            }
        } else if (clip) {
            channel_ = AudioMixer::PlayEffect(*clip, loop, vol);
            ok = channel_ >= 0;
            if (ok) st.channelSerial[channel_] = serial_;
        }
        appliedVolume_ = vol;
        // A voice the mixer refused is dropped here, so it is not tried again each frame.
        if (!ok) EndVoice();
        return;
    }
    if (!isPlaying()) {
        EndVoice();
        return;
    }
    // Read only by the silent branch of isPlaying, to find the cycle in which the loop flag was
    // switched off.
    if (loop) loopSeenAt_ = Now();
    if (vol != appliedVolume_) {
        if (channel_ == kMusicChannel)
            AudioMixer::SetMusicVolume(vol);
        else if (channel_ >= 0)
            AudioMixer::SetEffectVolume(channel_, vol);
        appliedVolume_ = vol;
    }
}

// ---- Audio

// Lets the module walk the voices without making Sync public.
struct AudioVoices {
    static void SyncAll() {
        // Walks a copy because Sync can erase from the real list through EndVoice. The search
        // skips sources that left the list during the walk, whose pointers may no longer be valid.
        std::vector<AudioSource*> voices = State().voices;
        for (AudioSource* s : voices)
            if (std::find(State().voices.begin(), State().voices.end(), s) != State().voices.end()) s->Sync();
    }
    static void EndAll() {
        std::vector<AudioSource*> voices = State().voices;
        for (AudioSource* s : voices) s->EndVoice();
    }
};

namespace Audio {

void Init(bool silent) {
    // Makes a repeated Init start over: old voices are ended and the device is closed before the
    // backend is chosen again.
    Shutdown();
    if (silent) {
        Log::Info("audio: silent backend");
        return;
    }
    AudioMixer::Open();
}

void Shutdown() {
    // Comes first, while the mixer is still open, so that EndVoice can halt what is playing.
    AudioVoices::EndAll();
    // The mixer's samples must go while the device is still open.
    for (AudioClip* c : State().clips) c->data.reset();
    AudioMixer::Close();
    auto& st = State();
    st.channelSerial.fill(0);
    st.musicSerial = 0;
}

void Update() { AudioVoices::SyncAll(); }

bool IsSilent() { return !AudioMixer::IsOpen(); }

int MixerVolume(float volume, bool mute) {
    // Written as a negated comparison so that NaN also gives 0. Above that, 0.5 becomes 64 and
    // anything over 1 is held at 128.
    if (mute || !(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace Audio
}  // namespace eng
