#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/Process.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/PuzzleEnums.h"
#include "ui/Image.h"
#include "ui/Text.h"

class BlockSlot;
class ItemBase;
class PuzzleMain;

// The item bar of the puzzle screen: one button per in-puzzle item, the selection mask, and the
// use of the selected item on a cell. A use spends one item from its backend wallet first; the
// effect and the board change (the board's ItemUse) follow only when the withdrawal succeeded.
class ItemController : public SingletonMonoBehaviour<ItemController>, public ItemProvider {
public:
    using ExitItemEffect = std::function<void()>;

    // The effect object outlives the wait so its particles can finish.
    static constexpr double kEffectLifetime = 3.0;

    eng::Handle<PuzzleMain> puzzleMain;
    std::vector<eng::Handle<ItemBase>> items;
    eng::Handle<eng::Object> maskObj;
    eng::Handle<eng::Image> maskItemImage;
    eng::Handle<eng::Text> ItemNameText;
    eng::Handle<eng::Text> ItemDescription;
    eng::Handle<eng::Object> EffectRoot;
    ItemState itemState = ItemState::None;
    Process itemProcess = Process::COMPLETED;
    // The board change of the running use.
    ExitItemEffect exitItemEffect;

    void Start() override;

    static std::string GetItemNamespaceName(ItemState state);
    static const char* GetItemSoundName(ItemState state);
    static double GetItemWait(ItemState state);

    void UpdateItemNumUI();
    void ItemCancel() override;
    bool CheckItemState(ItemState state) const { return itemState == state; }
    bool IsItemUsing() const override { return itemProcess == Process::NOW; }
    ItemState SelectedItem() const override { return itemState; }
    bool CanUse(ItemState state) const override;
    void StartUse(const ItemUse& use, BlockSlot* target, std::function<void()> exit) override;

    // A click on an item button: selects its item, or deselects it when it is the selected one.
    void OnItemButton(ItemBase& button);
    // Spends the selected item, plays its effect, then runs exitItemEffect; on a refused
    // withdrawal the selection is cancelled and the puzzle goes back to READY.
    eng::Routine ApplyItemEffect(BlockSlot* slot);

    // The button of an item, or null.
    ItemBase* ButtonOf(ItemState state) const;

private:
    void ShowMask(ItemBase& button);
    void HideMask();
    void PlaceEffect(eng::Object& effect, ItemState state, int cellX, int cellY) const;
    // The withdrawal was refused: nothing is given, the player is told, play goes on.
    void RefuseUse();
};
