/*
 * Sets, shows and clears a cell's optional state, and keeps the cell's collider in step with
 * whether a block stands in it. The state is a copy of its table row; setting or clearing it
 * updates the picture in the same call. Clearing also starts a routine that plays the break effect
 * and removes it afterwards.
 */
#include "puzzle/board/BlockSlot.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"
#include "render/Sprite.h"

void BlockSlot::SetSlotData(int id) {
    if (id <= 0) {
        DeleteSlot();
        return;
    }
    const BlockSlotData* row = SlotData::GetBlockSlotData(id);
    if (!row) {
        // The engine log, not the debug log list.
        eng::Log::Error("<color=red>BlockSLotData Null : " + std::to_string(id) + "</color>");
        return;
    }
    slotData_ = *row;
    if (eng::Image* image = slotStateImage.Get()) {
        image->sprite = row->fileName.empty() ? nullptr : eng::LoadSprite(kSpriteFolder + row->fileName);
        image->SetEnabled(true);
    }
}

void BlockSlot::DeleteSlot() {
    // A cell without a state stops here, so clearing twice does not play the effect twice.
    if (!slotData_) return;
    PuzzleMain* main = puzzleMain.Get();
    // A cell with no board still plays its effect; a board that is not shown keeps it silent.
    if (world().activeSceneName() != kEditorSceneName && (!main || main->shown)) {
        StartRoutine(CreateEffect(PuzzleEffectController::FindBreakEffect(slotData_->breakEffectName)));
        PuzzleEffectController::PlaySE(slotData_->breakSEName);
    }
    if (eng::Image* image = slotStateImage.Get()) {
        image->sprite = nullptr;
        image->SetEnabled(false);
    }
    // Reset comes last because the effect and sound names above are read from the row.
    slotData_.reset();
}

eng::Routine BlockSlot::CreateEffect(TemplateRef effect) {
    eng::Image* image = slotStateImage.Get();
    if (!effect.IsSet() || !image) co_return;
    eng::Object* fx = effect.Build(world(), &image->gameObject());
    if (!fx) co_return;
    std::vector<eng::Handle<eng::ParticleSystem>> systems;
    for (eng::ParticleSystem* ps : fx->GetComponentsInChildren<eng::ParticleSystem>(true))
        systems.push_back(eng::HandleOf(ps));
    eng::Handle<eng::Object> handle = fx->handle();
    // A particle system that is already gone counts as finished, so it cannot hold up the wait.
    auto playing = [&systems] {
        return std::any_of(systems.begin(), systems.end(), [](auto& h) { return h && h->isPlaying(); });
    };
    while (handle && playing()) co_await eng::NextFrame();
    co_await eng::WaitSeconds(0.5);
    if (eng::Object* o = handle.Get()) world().Destroy(o);
}

void BlockSlot::Update() {
    // The lookup happens once, even when it finds nothing, so a collider added later is not
    // noticed.
    if (!colliderLooked_) {
        collider_ = eng::HandleOf(gameObject().GetComponent<eng::BoxCollider2D>());
        colliderLooked_ = true;
    }
    if (eng::BoxCollider2D* collider = collider_.Get()) {
        bool empty = !block.Get();
        if (collider->enabled() != empty) collider->SetEnabled(empty);
    }
}
