/*
 * Picks the stage whose background a screen shows and gives one loaded sprite to whichever
 * background widgets are set.
 */
#include "foundation/shell/SceneBase.h"

#include "foundation/save/UserData.h"
#include "foundation/tables/Stage.h"
#include "render/Sprite.h"

void SceneBase::SetBackGround() {
    if (!UserData::DataBank) return;
    int stage = StageDataID > 0 ? StageDataID : UserData::GetNextStageID();
    // The debug flag overrides both the screen's own stage and the player's next one.
    if (UserData::debugFrag) stage = 1;
    const StageData* row = Stage::GetData(stage);
    if (!row) return;
    // A missing picture clears the widgets, as the table asks for it.
    eng::SpritePtr sprite = eng::LoadSprite("Background/" + row->backGroundFile);
    if (auto* image = BackgroundImage.Get()) image->sprite = sprite;
    if (auto* renderer = BackgroundSprite.Get()) renderer->sprite = sprite;
}
