#pragma once
#include "audio/Audio.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/sound/SoundKind.h"
#include "foundation/sound/SoundOption.h"
#include "foundation/support/PoolableObject.h"

// One pooled effect player. It goes back to its pool by itself when its clip has ended.
class SoundObject : public PoolableObject {
public:
    // The player on this object; found or added at first use (see Source()).
    eng::Handle<eng::AudioSource> audioSource;
    SoundKind soundKind = SoundKind::SE;

    void Init() override {}

    // Sets the clip and kind, applies the option, plays, and starts the end watch.
    void SetData(eng::AudioClipPtr clip, const SoundOption& option, SoundKind kind);
    // SE: volume 0 when muted, else volumeSE, loop off. BGM: the same with the music values,
    // loop on. VOICE: nothing.
    void SetSoundOption(const SoundOption& option);
    eng::AudioSource* Source();

private:
    eng::Routine EndWatch();
};

// Registers "SoundObject": an object with a SoundObject and its audio player.
void RegisterSoundObjectTemplate();
eng::Object* BuildSoundObject(eng::World& world, eng::Object* parent);
