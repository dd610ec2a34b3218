#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"

namespace eng {

struct AudioClipData;

// A sound file known by its header; the samples are decoded by the mixer at first play.
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, double length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file stem ("common_click").
    std::string name;
    // Seconds.
    double length = 0;
    std::filesystem::path file;

    // Mixer-side data (chunk or music stream), owned by the SDL backend.
    std::unique_ptr<AudioClipData> data;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// "Sound/se/common_click" (extension optional: .wav before .ogg). Cached by path; nullptr and a
// log line when the file is missing, unsafe or not a readable WAV/Ogg.
AudioClipPtr LoadClip(const std::string& path);
// Every .wav/.ogg clip of a resource folder ("Sound/se"), sorted by name; broken files are skipped.
std::vector<AudioClipPtr> LoadAllClips(const std::string& folder);

// One voice. Effects share a pool of mixer channels; a source with `music` set plays on the one
// music voice, and a newer music source takes that voice over (the older one stops).
// Volume and mute may change at any time (fades); the mixer follows at the end of the frame. The
// mixer starts a voice at the end of the frame of Play, with the loop flag set by then; the
// silent backend also follows later loop changes (a clip whose loop is switched off finishes its
// cycle). Disabling the source or its object stops it.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool music = false;
    // Kept for the callers that set it; every clip plays at its own pitch.
    float pitch = 1;

    ~AudioSource() override;
    // Starts the clip from its beginning (restarts it when it already plays).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds since Play (game time).
    double time() const;
    // The mixer volume 0..128 that the voice was last given (mute and volume applied).
    int appliedVolume() const { return appliedVolume_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    friend struct AudioVoices;
    void Sync();
    void EndVoice();
    double Now() const;

    bool playing_ = false;
    // Requested this frame; the mixer starts it at the end of the frame with the final settings.
    bool pending_ = false;
    double startTime_ = 0;
    // Last time the voice was seen looping: a clip whose loop is switched off ends with its cycle.
    double loopSeenAt_ = -1;
    int channel_ = -1;
    uint64_t serial_ = 0;
    int appliedVolume_ = -1;
};

namespace Audio {
// `silent` (headless, tests) keeps time from clip lengths and plays nothing. Otherwise opens the
// audio device through SDL_mixer; when that fails it logs and stays silent.
void Init(bool silent);
void Shutdown();
// Once a frame after the world's step: starts requested voices, applies volume changes, notices
// voices that ended.
void Update();
bool IsSilent();
// 0..1 to the mixer's 0..128; a muted voice is 0.
int MixerVolume(float volume, bool mute);
// Effect channels the SDL backend allocates.
inline constexpr int kEffectChannels = 32;
}  // namespace Audio

}  // namespace eng
