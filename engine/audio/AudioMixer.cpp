/*
 * Plays clips through SDL_mixer, with effects on a pool of channels and music on its single
 * stream. The playback calls check gOpen first, so without a device they do nothing or report
 * failure. Samples are loaded at a clip's first play and kept in its AudioClipData for later ones.
 * That data has to be released before Close, because its destructor leaves the handles alone once
 * the device is gone.
 */
#include "audio/AudioMixer.h"

#include <SDL.h>

#include "audio/Audio.h"
#include "core/Log.h"

namespace eng {
namespace {

bool gOpen = false;
bool gMixInit = false;

AudioClipData& DataOf(AudioClip& clip) {
    if (!clip.data) clip.data = std::make_unique<AudioClipData>();
    return *clip.data;
}

}  // namespace

AudioClipData::~AudioClipData() {
    // Freeing also halts whatever channel or music still plays this data.
    if (gOpen) {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
}

namespace AudioMixer {

bool Open() {
    if (gOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio: no audio device (") + SDL_GetError() + "), sound stays silent");
        return false;
    }
    int codecs = Mix_Init(MIX_INIT_OGG);
    gMixInit = true;
    // Only a warning, since WAV clips can still play without the Ogg decoder.
    if (!(codecs & MIX_INIT_OGG)) Log::Warning(std::string("audio: no Ogg support: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("audio: Mix_OpenAudio failed (") + Mix_GetError() + "), sound stays silent");
        // Undoes the steps already taken, so a later Open starts from a clean state.
        Mix_Quit();
        gMixInit = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(Audio::kEffectChannels);
    gOpen = true;
    Log::Info(std::string("audio: SDL_mixer on \"") + SDL_GetCurrentAudioDriver() + "\", " +
              std::to_string(Audio::kEffectChannels) + " effect channels");
    return true;
}

void Close() {
    if (!gOpen) return;
    // Channel -1 means all channels.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    gOpen = false;
    if (gMixInit) Mix_Quit();
    gMixInit = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsOpen() { return gOpen; }

int PlayEffect(AudioClip& clip, bool loop, int volume) {
    if (!gOpen) return -1;
    AudioClipData& d = DataOf(clip);
    if (!d.chunk && !d.chunkFailed) {
        d.chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!d.chunk) {
            d.chunkFailed = true;
            Log::Error("audio: cannot decode \"" + clip.name + "\": " + Mix_GetError());
        }
    }
    if (!d.chunk) return -1;
    int channel = -1;
    // Takes the lowest idle channel; the loop stops as soon as one is found.
    for (int c = 0; c < Audio::kEffectChannels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) {
        // Rapid effects (a cascade of breaks) matter more than the oldest one still ringing.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return -1;
        // The source that held this channel is not told; it notices when its serial no longer
        // matches the one noted for the channel.
        Mix_HaltChannel(channel);
    }
    // The volume goes first so that no sample plays at the channel's previous volume.
    Mix_Volume(channel, volume);
    // The argument counts extra repeats: -1 loops without end, 0 plays the clip once.
    if (Mix_PlayChannel(channel, d.chunk, loop ? -1 : 0) < 0) {
        Log::Error("audio: cannot play \"" + clip.name + "\": " + Mix_GetError());
        return -1;
    }
    return channel;
}

// SDL_mixer reads channel -1 as all channels, so without the range check a source with no channel
// would get an answer about everyone's. The same check below keeps volume changes and stops from
// reaching every effect.
bool EffectPlaying(int channel) { return gOpen && channel >= 0 && Mix_Playing(channel) != 0; }

void SetEffectVolume(int channel, int volume) {
    if (gOpen && channel >= 0) Mix_Volume(channel, volume);
}

void StopEffect(int channel) {
    if (gOpen && channel >= 0) Mix_HaltChannel(channel);
}

bool PlayMusic(AudioClip& clip, bool loop, int volume) {
    if (!gOpen) return false;
    AudioClipData& d = DataOf(clip);
    if (!d.music && !d.musicFailed) {
        d.music = Mix_LoadMUS(clip.file.string().c_str());
        if (!d.music) {
            d.musicFailed = true;
            Log::Error("audio: cannot open music \"" + clip.name + "\": " + Mix_GetError());
        }
    }
    if (!d.music) return false;
    // Set before the start, as for effects, so the music does not begin at the previous clip's
    // volume.
    Mix_VolumeMusic(volume);
    if (Mix_PlayMusic(d.music, loop ? -1 : 0) != 0) {
        Log::Error("audio: cannot play music \"" + clip.name + "\": " + Mix_GetError());
        return false;
    }
    return true;
}

bool MusicPlaying() { return gOpen && Mix_PlayingMusic() != 0; }

void SetMusicVolume(int volume) {
    if (gOpen) Mix_VolumeMusic(volume);
}

void StopMusic() {
    if (gOpen) Mix_HaltMusic();
}

}  // namespace AudioMixer
}  // namespace eng
