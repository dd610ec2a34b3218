/*
 * Runs one audio player through a single use. SetData stores the clip and kind, applies volume and
 * loop, starts playback and launches a routine that checks the player each frame and hands the
 * object back to its pool once the sound stops.
 */
#include "foundation/sound/SoundObject.h"

#include "core/Object.h"
#include "core/World.h"

eng::AudioSource* SoundObject::Source() {
    if (!audioSource) {
        eng::AudioSource* found = gameObject().GetComponent<eng::AudioSource>();
        if (!found) found = gameObject().AddComponent<eng::AudioSource>();
        audioSource = eng::HandleOf(found);
    }
    return audioSource.Get();
}

void SoundObject::SetData(eng::AudioClipPtr clip, const SoundOption& option, SoundKind kind) {
    eng::AudioSource* source = Source();
    source->clip = std::move(clip);
    soundKind = kind;
    // Must follow the kind, which selects the volume and loop values, and precede EndWatch, which
    // reads the loop flag.
    SetSoundOption(option);
    source->Play();
    StartRoutine(EndWatch());
}

void SoundObject::SetSoundOption(const SoundOption& option) {
    eng::AudioSource* source = Source();
    switch (soundKind) {
        case SoundKind::SE:
            source->volume = option.muteSE ? 0.f : option.volumeSE;
            source->loop = false;
            break;
        case SoundKind::BGM:
            source->volume = option.muteBGM ? 0.f : option.volumeBGM;
            source->loop = true;
            break;
        // A voice keeps whatever volume and loop flag the player already has, including those of
        // an earlier use.
        case SoundKind::VOICE: break;
    }
}

eng::Routine SoundObject::EndWatch() {
    // This raw pointer is used only before the first wait; the loop tests the handle instead, as
    // the player may be destroyed between frames.
    eng::AudioSource* source = Source();
    // A player looping now is its caller's to stop; one set to loop later returns once stopped.
    if (source->loop) co_return;
    while (audioSource && audioSource->isPlaying()) co_await eng::NextFrame();
    // Deactivating the object ends this routine as well: nothing may follow.
    ReturnToPool();
}

eng::Object* BuildSoundObject(eng::World& world, eng::Object* parent) {
    eng::Object* o = world.CreateObject("SoundObject", parent);
    auto* sound = o->AddComponent<SoundObject>();
    sound->audioSource = eng::HandleOf(o->AddComponent<eng::AudioSource>());
    return o;
}

void RegisterSoundObjectTemplate() { eng::Templates::Register("SoundObject", BuildSoundObject); }
