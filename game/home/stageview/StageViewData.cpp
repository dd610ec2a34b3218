#include "home/stageview/StageViewData.h"

#include <string>

#include "core/Object.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "render/Sprite.h"

namespace {
// The card shows a band of the portrait background, low down where its scenery stands.
constexpr float kBandTop = 0.56f;
}  // namespace

void StageViewData::SetData(int _stageID, bool isRock) {
    const StageData* row = Stage::GetData(_stageID);
    // "Level 12", lower case unlike the home screen's "LEVEL 12".
    if (eng::Text* t = stageLevelText.Get()) t->text = Localize::Format("STAGEVIEW_LEVEL", std::to_string(_stageID));
    if (eng::Text* t = stageNameText.Get()) t->text = row ? Localize::GetText(row->stageNameKey) : "";
    if (eng::Image* bg = stageBG.Get()) {
        eng::SpritePtr picture = row ? eng::LoadSprite("Background/" + row->backGroundFile) : nullptr;
        eng::Vec2 box = bg->gameObject().transform.size;
        if (picture && box.x > 0 && box.y > 0 && picture->size.x > 0) {
            float h = picture->size.x * box.y / box.x;
            picture =
                eng::CutSprite(picture, {0, picture->size.y * kBandTop, picture->size.x, h}, picture->name + "_band");
        }
        bg->sprite = picture;
        // Without its picture an image would draw a plain box.
        bg->SetEnabled(picture != nullptr);
    }
    if (eng::Image* rock = rockImage.Get()) rock->gameObject().SetActive(isRock);
}
