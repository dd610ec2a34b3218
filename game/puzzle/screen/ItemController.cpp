/*
 * Runs the item bar from the pick of an item to its effect on the board. A click selects an item,
 * shows the mask and moves the puzzle from READY to ITEM. StartUse then stores the board change
 * and starts a routine that spends one item, plays effect and sound, waits, and finally runs that
 * change. itemProcess is NOW while that routine works, which closes the bar to clicks. The
 * selection must be made before StartUse, because the routine reads the item from itemState.
 */
#include "puzzle/screen/ItemController.h"

#include <utility>

#include "backend/GS2Client.h"
#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/ItemBase.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"

namespace {

constexpr const char* kRefusedText = "The item could not be used.\nPlease try again.";

void SetStandby(bool on) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(on);
}

}  // namespace

void ItemController::Start() {
    for (auto& item : items)
        if (ItemBase* b = item.Get()) b->Set(this);
}

std::string ItemController::GetItemNamespaceName(ItemState state) { return ItemUse::GetItemNamespaceName(state); }

const char* ItemController::GetItemSoundName(ItemState state) {
    switch (state) {
        case ItemState::Item1: return "skillitem_hammer";
        case ItemState::Item2: return "skillitem_magatama";
        case ItemState::Item3: return "skillitem_jyuzu";
        case ItemState::Item4: return "skillitem_omamori";
        default: return "";
    }
}

double ItemController::GetItemWait(ItemState state) { return ItemUse::GetItemWait(state); }

// The item comes from itemState, not from the use passed in. The exit callback is stored first
// because the routine takes it from the member at its end.
void ItemController::StartUse(const ItemUse& /*use*/, BlockSlot* target, std::function<void()> exit) {
    exitItemEffect = std::move(exit);
    StartRoutine(ApplyItemEffect(target));
}

// An item without a button on the bar counts as unusable, whatever its wallet holds.
bool ItemController::CanUse(ItemState state) const {
    ItemBase* b = ButtonOf(state);
    return b && b->OwnedCount() > 0;
}

ItemBase* ItemController::ButtonOf(ItemState state) const {
    for (auto& item : items)
        if (ItemBase* b = item.Get(); b && b->itemState == state) return b;
    return nullptr;
}

void ItemController::UpdateItemNumUI() {
    for (auto& item : items)
        if (ItemBase* b = item.Get()) b->UpdateNumUI(this);
}

void ItemController::ItemCancel() {
    // The button is looked up by itemState, so the tint has to be reset before the state is
    // cleared.
    if (ItemBase* b = ButtonOf(itemState)) b->SetTint(ItemBase::kNormalTint);
    HideMask();
    itemState = ItemState::None;
}

void ItemController::OnItemButton(ItemBase& button) {
    // While a use runs (spend, effect, board change) the bar is closed: no deselect, no second
    // use, so the board never takes a move in the middle of an item.
    if (IsItemUsing()) return;
    PuzzleMain* main = puzzleMain.Get();
    if (CheckItemState(button.itemState)) {
        button.SetTint(ItemBase::kNormalTint);
        itemState = ItemState::None;
        HideMask();
        if (main) main->ChangePuzzleState(PuzzleState::READY);
        return;
    }
    // A new selection starts only from READY with no input held, so it can't cut into a move in
    // progress.
    if (!main || !main->CheckPuzzleState(PuzzleState::READY) || main->IsInputHeld()) return;
    // With another item selected the click is ignored: that item has to be deselected first.
    if (itemState != ItemState::None || button.OwnedCount() <= 0) return;
    button.SetTint(ItemBase::kSelectedTint);
    itemState = button.itemState;
    ShowMask(button);
    main->ChangePuzzleState(PuzzleState::ITEM);
}

void ItemController::ShowMask(ItemBase& button) {
    eng::Object* mask = maskObj.Get();
    if (!mask) return;
    if (eng::Image* picture = maskItemImage.Get()) {
        eng::Image* source = button.itemImage.Get();
        // Without a picture on the button the sprite comes from the item table; if that gives none
        // too, the image is switched off.
        picture->sprite = source ? source->sprite : Item::GetItemSprite(static_cast<int>(button.itemState));
        picture->SetEnabled(picture->sprite != nullptr);
    }
    const ItemData* row = Item::GetData(static_cast<int>(button.itemState));
    if (eng::Text* name = ItemNameText.Get()) name->text = row ? Localize::GetText(row->itemNameKey) : "";
    if (eng::Text* text = ItemDescription.Get()) text->text = row ? Localize::GetText(row->itemDescriotionKey) : "";
    mask->SetActive(true);
    // The mask moves to the end of its siblings first and the button after it, so under a shared
    // parent the button comes after the mask.
    mask->SetAsLastSibling();
    button.gameObject().SetAsLastSibling();
}

void ItemController::HideMask() {
    if (eng::Object* mask = maskObj.Get()) mask->SetActive(false);
}

void ItemController::PlaceEffect(eng::Object& effect, ItemState state, int cellX, int cellY) const {
    // Item1 uses both coordinates of the cell, Item2 only its x and Item3 only its y. Other items
    // leave the effect where its template put it.
    eng::Vec2 cell = PuzzleLayout::ToTransform(PuzzleLayout::CellLocal(cellX, cellY));
    switch (state) {
        case ItemState::Item1: effect.transform.position = cell; break;
        // The column and row effects span the board: placed on the board's middle line.
        case ItemState::Item2: effect.transform.position = {cell.x, 0}; break;
        case ItemState::Item3: effect.transform.position = {0, cell.y}; break;
        default: break;
    }
}

void ItemController::RefuseUse() {
    // The log line needs the item's name, so it is written before itemState is cleared.
    Loggeer::ErrorLog("item not used, its withdrawal failed: " + GetItemNamespaceName(itemState));
    itemState = ItemState::None;
    itemProcess = Process::COMPLETED;
    // Dropping the callback keeps the board change of the unpaid use from ever running.
    exitItemEffect = nullptr;
    if (SceneManager* manager = SceneManager::Instance()) manager->PopupCoroutine(kRefusedText);
    // The tap left the puzzle waiting in NONE; play goes on without a turn passing.
    if (PuzzleMain* main = puzzleMain.Get(); main && main->CheckPuzzleState(PuzzleState::NONE))
        main->ChangePuzzleState(PuzzleState::READY);
}

eng::Routine ItemController::ApplyItemEffect(BlockSlot* slot) {
    // Copied because the member can change during the waits below, for example through ItemCancel.
    const ItemState state = itemState;
    // The cell is read before the first wait, so the slot isn't touched afterwards. A null slot
    // means the middle cell, by integer division: a width of 7 would give column 3.
    const int cellX = slot ? slot->fieldX : Config::FIELD_WIDTH / 2;
    const int cellY = slot ? slot->fieldY : Config::FIELD_HEIGHT / 2;
    itemProcess = Process::NOW;
    SetStandby(true);

    bool withdrawn = false;
    // Stays false unless the callback reports success, so a withdrawal that never answers counts
    // as refused. The reference is to a local of this routine, which lives on across the wait.
    std::function<void(bool)> paid = [&withdrawn](bool ok) { withdrawn = ok; };
    std::string wallet = GetItemNamespaceName(state);
    co_await GS2Client::ConsumeWallet(paid, wallet, 1);

    SetStandby(false);
    if (ItemBase* b = ButtonOf(state)) b->SetTint(ItemBase::kNormalTint);
    // The count is shown anew after a refusal as well as after a success.
    UpdateItemNumUI();
    HideMask();
    if (!withdrawn) {
        // A refusal can come back within the tap's own frame (no client), before the engine has
        // parked itself in NONE; play resumes from the next frame.
        co_await eng::NextFrame();
        RefuseUse();
        co_return;
    }

    // The picture is optional: without a controller, root or template the sound, the wait and the
    // board change still follow.
    PuzzleEffectController* effects = PuzzleEffectController::Instance();
    TemplateRef effectTemplate = effects ? effects->GetItemEffect(state) : TemplateRef();
    if (eng::Object* root = EffectRoot.Get(); root && effectTemplate.IsSet()) {
        if (eng::Object* effect = effectTemplate.Build(world(), root)) {
            PlaceEffect(*effect, state, cellX, cellY);
            for (eng::ParticleSystem* ps : effect->GetComponentsInChildren<eng::ParticleSystem>(true)) ps->Play();
            // A handle, not a pointer, because the effect may already be gone when the delayed
            // call comes.
            eng::Handle<eng::Object> h = effect->handle();
            world().CallLater(kEffectLifetime, [h] {
                if (eng::Object* o = h.Get()) o->world().Destroy(o);
            });
        }
    }
    PuzzleEffectController::PlaySE(GetItemSoundName(state));
    co_await eng::WaitSeconds(GetItemWait(state));

    itemState = ItemState::None;
    itemProcess = Process::COMPLETED;
    // State and member are cleared before the call, so the callback finds the bar idle and can
    // start another use without its own callback being wiped.
    ExitItemEffect exit = std::exchange(exitItemEffect, nullptr);
    if (exit) exit();
}
