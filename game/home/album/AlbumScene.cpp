#include "home/album/AlbumScene.h"

#include "foundation/shell/SceneManager.h"
#include "foundation/sound/SoundManager.h"

eng::Routine AlbumScene::SceneStart() {
    // The hub's music, which goes on from home undisturbed; a replayed story left its own.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(kAlbumMusic, true);
    if (eng::Button* close = closeButton.Get())
        close->onClick.AddListener([] {
            if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::HOME, SceneName::NONE);
        });
    if (AlbumController* controller = albumController.Get()) {
        // On the screen's own object, as the screen change waits for this set-up.
        eng::RoutineHandle building = StartRoutine(controller->Initialize());
        co_await eng::WaitRoutine(building);
    }
}

eng::Routine AlbumScene::SceneEnd() { co_await eng::NextFrame(); }
