#pragma once
#include <SDL_mixer.h>

#include <string>

namespace eng {

class AudioClip;

// The mixer-side samples of a clip, loaded at first play: a whole decoded chunk for effects, a
// streamed music handle for the music voice.
struct AudioClipData {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // A file the mixer refused once is not retried (and logged once).
    bool chunkFailed = false;
    bool musicFailed = false;
    ~AudioClipData();
};

// The SDL_mixer backend; engine-private. Volumes are the mixer's 0..128.
namespace AudioMixer {
bool Open();
void Close();
bool IsOpen();
// A free channel (the oldest voice is cut when all are busy), or -1 when the clip cannot play.
int PlayEffect(AudioClip& clip, bool loop, int volume);
bool EffectPlaying(int channel);
void SetEffectVolume(int channel, int volume);
void StopEffect(int channel);
bool PlayMusic(AudioClip& clip, bool loop, int volume);
bool MusicPlaying();
void SetMusicVolume(int volume);
void StopMusic();
}  // namespace AudioMixer

}  // namespace eng
