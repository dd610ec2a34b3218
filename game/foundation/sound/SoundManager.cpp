/*
 * Loads the game's sound clips by name and plays them. Effects each get a player from an object
 * pool, while music uses a single audio source that is faded out and replaced at every change of
 * track. Clips can be played only once LoadSoundFile has entered them in the dictionaries; before
 * that a request is logged as not found. The mute switches live in soundOption, which new players
 * and new music sources read when they start.
 */
#include "foundation/sound/SoundManager.h"

#include <algorithm>
#include <vector>

#include "core/Object.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"

void SoundManager::Awake() { RemoveIfDuplicate(); }

// Finds the pool on first use: the stored handle, then a pool already on this object, then a new
// one. A manager made by BuildSoundManager has its handle set from the start, so the fallbacks
// serve one put together some other way.
ObjectPool* SoundManager::Pool() {
    if (!audioPool) {
        ObjectPool* pool = gameObject().GetComponent<ObjectPool>();
        if (!pool) {
            pool = gameObject().AddComponent<ObjectPool>();
            pool->PooledObject = TemplateRef(BuildSoundObject);
        }
        audioPool = eng::HandleOf(pool);
    }
    return audioPool.Get();
}

eng::Routine SoundManager::LoadSoundFile() {
    // Screens are children of the scene root; a root object outlives every screen change.
    if (gameObject().parent()) gameObject().SetParent(nullptr);
    std::vector<eng::AudioClipPtr> se = eng::LoadAllClips(kSEFolder);
    std::vector<eng::AudioClipPtr> bgm = eng::LoadAllClips(kBGMFolder);
    for (auto& clip : se) {
        // One clip is entered per frame, effects first, so 10 effects and 5 tracks take 15 frames
        // and no music is found until all effects are in. When two clips share a name, emplace
        // keeps the first.
        DictionarySE.emplace(clip->name, clip);
        co_await eng::NextFrame();
    }
    for (auto& clip : bgm) {
        DictionaryBGM.emplace(clip->name, clip);
        co_await eng::NextFrame();
    }
    Loggeer::DebugLog("Find SoundFile  se(" + std::to_string(se.size()) + ")  bgm(" + std::to_string(bgm.size()) + ")");
    soundOption = SoundOption{};
    // The record normally copies its mutes after this; a record read earlier must not be lost.
    ApplyRecordMutes();
}

eng::AudioSource* SoundManager::PlaySE(const std::string& name, bool loop) {
    auto it = DictionarySE.find(name);
    if (it == DictionarySE.end()) {
        Loggeer::DebugLogTextRed("NotFound SE : " + name);
        return nullptr;
    }
    ObjectPool* pool = Pool();
    SoundObject* player = pool ? pool->Place<SoundObject>(0, 0) : nullptr;
    if (!player) {
        Loggeer::ErrorLog("PlaySE \"" + name + "\": no player from the pool");
        return nullptr;
    }
    eng::Object& obj = player->gameObject();
    obj.SetName(name);
    // As a child of the manager, the player is not destroyed along with the screen that asked for
    // the sound.
    obj.SetParent(&gameObject());
    player->SetData(it->second, soundOption, SoundKind::SE);
    eng::AudioSource* source = player->Source();
    source->loop = loop;
    return source;
}

void SoundManager::PlayBGM(const std::string& name, bool loop) { StartBGM(name, loop); }

eng::RoutineHandle SoundManager::StartBGM(const std::string& name, bool loop) {
    auto it = DictionaryBGM.find(name);
    if (it == DictionaryBGM.end()) {
        // The music that plays goes on, and so does a change under way.
        Loggeer::DebugLogTextRed("NotFound BGM : " + name);
        return {};
    }
    // Must be read before Stop, after which the change no longer runs. Say track A is fading out
    // for B when A is asked for again: the flag tells ChangeBGM to bring A back to full volume
    // instead of leaving it half faded.
    const bool interrupted = bgmChange_.IsRunning();
    bgmChange_.Stop();
    bgmChange_ = StartRoutine(ChangeBGM(it->second, loop, interrupted));
    return bgmChange_;
}

// The clip is taken by value, so the routine keeps its own hold on it through the waits of the
// fade.
eng::Routine SoundManager::ChangeBGM(eng::AudioClipPtr clip, bool loop, bool interrupted) {
    if (eng::AudioSource* current = audioSourceBGM.Get()) {
        if (current->clip == clip) {
            // The same track goes on; only a fade cut short by this call is undone.
            if (interrupted) current->volume = kMusicVolume;
            co_return;
        }
        co_await FadeOutBGM();
        // The source is looked up again, since it may have been destroyed while the fade waited.
        if (eng::AudioSource* old = audioSourceBGM.Get()) {
            old->Stop();
            world().Destroy(old);
        }
        audioSourceBGM = {};
    }
    auto* source = gameObject().AddComponent<eng::AudioSource>();
    source->music = true;
    source->clip = std::move(clip);
    source->loop = loop;
    source->volume = kMusicVolume;
    source->pitch = 1;
    // Read after the fade, so a mute switched during it applies to the new track.
    source->mute = soundOption.muteBGM;
    source->Play();
    audioSourceBGM = eng::HandleOf(source);
}

eng::Routine SoundManager::FadeOutBGM() {
    eng::AudioSource* source = audioSourceBGM.Get();
    // A muted track can't be heard, so the new one need not wait about a second for its fade.
    if (!source || source->mute) co_return;
    const float start = source->volume;
    // Single precision on purpose: sixty additions of 1/60 stay just below 1, so this takes 61 steps.
    float t = 0;
    for (;;) {
        t += 1.f / Config::FRAME_RATE;
        source = audioSourceBGM.Get();
        if (!source) co_return;
        // The fade starts from the current volume, so one that takes over from an interrupted fade
        // goes on without a jump. The last step has t just above 1, and the cap keeps the volume
        // from going below 0.
        source->volume = start + (0.f - start) * std::min(t, 1.f);
        if (t >= 1.f) co_return;
        co_await eng::NextFrame();
    }
}

// Changes only the option, which PlaySE hands to each player it starts; unlike SwitchMuteBGM, it
// touches no source.
bool SoundManager::SwitchMuteSE() {
    soundOption.muteSE = !soundOption.muteSE;
    return soundOption.muteSE;
}

bool SoundManager::SwitchMuteBGM() {
    soundOption.muteBGM = !soundOption.muteBGM;
    if (eng::AudioSource* source = audioSourceBGM.Get()) source->mute = soundOption.muteBGM;
    return soundOption.muteBGM;
}

void SoundManager::ApplyRecordMutes() {
    // Without a loaded record the current switches stay as they are.
    if (!UserData::DataBank) return;
    soundOption.muteSE = UserData::DataBank->muteSE;
    soundOption.muteBGM = UserData::DataBank->muteBGM;
    if (eng::AudioSource* source = audioSourceBGM.Get()) source->mute = soundOption.muteBGM;
}

namespace {

eng::Object* BuildSoundManager(eng::World& world, eng::Object* parent) {
    eng::Object* o = world.CreateObject("SoundManager", parent);
    auto* manager = o->AddComponent<SoundManager>();
    auto* pool = o->AddComponent<ObjectPool>();
    // The pool makes its players from the "SoundObject" template, which is why
    // RegisterSoundTemplates registers both.
    pool->PooledObject = TemplateRef("SoundObject");
    manager->audioPool = eng::HandleOf(pool);
    return o;
}

}  // namespace

void RegisterSoundTemplates() {
    RegisterSoundObjectTemplate();
    eng::Templates::Register("SoundManager", BuildSoundManager);
}
