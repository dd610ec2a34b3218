#pragma once
#include <map>
#include <string>

#include "audio/Audio.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/sound/SoundOption.h"
#include "foundation/support/ObjectPool.h"
#include "foundation/support/SingletonMonoBehaviour.h"

// Plays every sound of the game: effects by clip name on pooled players, and one music track at
// a time, faded out when the track changes. Loads every clip once at start-up and lives for the
// whole run; a second SoundManager removes itself.
class SoundManager : public SingletonMonoBehaviour<SoundManager> {
public:
    static constexpr const char* kSEFolder = "Sound/se";
    static constexpr const char* kBGMFolder = "Sound/bgm";
    // Music always plays at this volume; volumeBGM does not apply to it.
    static constexpr float kMusicVolume = 0.2f;

    // Pooled SoundObject players; made on the manager's own object at first use when unset.
    eng::Handle<ObjectPool> audioPool;
    // Set at creation; nothing reads them.
    float volumeSE = 1;
    float volumeBGM = 1;
    SoundOption soundOption;
    std::map<std::string, eng::AudioClipPtr> DictionarySE;
    std::map<std::string, eng::AudioClipPtr> DictionaryBGM;
    // The music player in use, or none.
    eng::Handle<eng::AudioSource> audioSourceBGM;

    void Awake() override;

    // Every clip of Sound/se and Sound/bgm, one per frame, so the loading label keeps moving.
    eng::Routine LoadSoundFile();
    // The effect's player, or null (a red log line) when no clip has that name.
    eng::AudioSource* PlaySE(const std::string& name, bool loop = false);
    // StartBGM without waiting.
    void PlayBGM(const std::string& name, bool loop = true);
    // Starts the change on the manager itself, so leaving a screen does not cut it off; await it
    // with eng::WaitRoutine. A newer change stops an older one still fading, so there is never
    // more than one music voice. Empty (a red log line) for a name without a clip.
    eng::RoutineHandle StartBGM(const std::string& name, bool loop = true);
    // Lowers the music to 0 over one second (61 steps); at once when none plays or it is muted.
    eng::Routine FadeOutBGM();
    bool SwitchMuteSE();
    bool SwitchMuteBGM();
    // Copies the player record's mutes into soundOption and the music player (no record: nothing).
    void ApplyRecordMutes();

private:
    eng::Routine ChangeBGM(eng::AudioClipPtr clip, bool loop, bool interrupted);
    ObjectPool* Pool();

    eng::RoutineHandle bgmChange_;
};

// Registers "SoundManager" (the manager with its player pool) and "SoundObject".
void RegisterSoundTemplates();
