#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneName.h"
#include "render/SpriteRenderer.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

// Base of every screen. The scene manager creates a screen from its template, sets it up with
// SceneStart while the cover hides it, calls Initialize once the cover has faded, and runs
// SceneEnd before it destroys the screen. SceneStart and SceneEnd run as the screen's own
// routines, awaited by the manager: they stop when the screen is destroyed.
class SceneBase : public eng::Component {
public:
    eng::Handle<eng::Canvas> MainCanvas;
    // Either may be unset; both get the stage's background picture.
    eng::Handle<eng::Image> BackgroundImage;
    eng::Handle<eng::SpriteRenderer> BackgroundSprite;
    // The stage whose background the screen shows; 0 or less means the player's next stage.
    int StageDataID = -1;
    // Kept for the screens; the game never reads it.
    bool isAddScene = false;
    SceneName sceneName = SceneName::NONE;

    virtual eng::Routine SceneStart() = 0;
    virtual eng::Routine SceneEnd() = 0;
    virtual void Initialize() { isInit = true; }

    // Puts the background of the stage in question into the background widgets. Without a
    // loaded player record, or without a stage row, the template's own picture stays.
    void SetBackGround();

    bool IsInitialized() const { return isInit; }

protected:
    bool isInit = false;
};
