#pragma once
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "home/album/AlbumController.h"
#include "ui/Button.h"

// The story album: every episode of the album table, the unlocked ones to replay.
class AlbumScene : public SceneBase {
public:
    // The home screen's track.
    static constexpr const char* kAlbumMusic = "bgm_01";
    eng::Handle<eng::Button> closeButton;
    eng::Handle<AlbumController> albumController;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
};

// Registers "AlbumScene" and "AlbumCell".
void RegisterAlbumScene();
