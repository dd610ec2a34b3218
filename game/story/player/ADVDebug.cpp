/*
 * Loads the sound file and sets up user data, then lets the screen's SceneStart finish before
 * Initialize begins playback.
 */
#include "story/player/ADVDebug.h"

#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "story/player/ADVScene.h"

void ADVDebug::Start() {
    // The world already steps at the game's fixed 60 frames a second.
    StartRoutine(Run());
}

eng::Routine ADVDebug::Run() {
    eng::Handle<::ADVScene> scene = ADVScene;
    if (!scene) {
        Loggeer::ErrorLog("ADVDebug: no story screen to start");
        co_return;
    }
    if (SoundManager* sound = SoundManager::Instance()) co_await sound->LoadSoundFile();
    UserData::InitializeUserData();
    // The sound load can span frames, so the handle is checked again after the wait.
    if (!scene) co_return;
    co_await scene->SceneStart();
    if (scene) scene->Initialize();
}
