#pragma once
#include <functional>
#include <memory>

#include "core/Handle.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/PuzzleEnums.h"

class PuzzleMain;
struct ItemUse;

// Where the board's items come from: the item bar of the stage screen (which selects them, pays
// from the backend wallets and plays their effects), or the stock of a headless board. The board
// holds the rule: what a tap in ITEM notes, and the board change once the item is paid for.
class ItemProvider {
public:
    virtual ~ItemProvider() = default;
    // The item the next tap uses, or None.
    virtual ItemState SelectedItem() const = 0;
    // The item may be selected now (one is owned).
    virtual bool CanUse(ItemState item) const = 0;
    // A use is running (being paid for, its effect playing): the board takes no second one.
    virtual bool IsItemUsing() const = 0;
    // Pays for the use and plays it, then calls `exit` (the board change). A refused payment ends
    // the use without it, and puts the board back in READY.
    virtual void StartUse(const ItemUse& use, BlockSlot* target, std::function<void()> exit) = 0;
    // Drops the selection (the hammer's block left the board meanwhile).
    virtual void ItemCancel() = 0;
};

// One use of an in-puzzle item, kept from the tap on the board until its board change: the
// item, what was tapped, and the state the puzzle goes on from.
struct ItemUse {
    ItemState item = ItemState::None;
    bool blockTapped = false;
    BlockRef block;
    eng::Handle<BlockSlot> cell;
    PuzzleState nextState = PuzzleState::DELETE;

    // The tap while an item is selected: notes the use and starts it with the provider. A tap it
    // cannot take (no provider or no item selected, a use already running) changes nothing.
    static void Begin(PuzzleMain& main, ItemProvider* provider, BlockBase* tappedBlock, BlockSlot* tappedCell);
    // The board change, once the item was paid for and its effect has played.
    void Exit(PuzzleMain& main, ItemProvider& provider) const;

    // The wallet of each item ("hammer", ...), "" for none.
    static const char* GetItemNamespaceName(ItemState state);
    // How long each item's effect plays before the board changes.
    static double GetItemWait(ItemState state);
    static constexpr double kHammerWait = 0.7;
    static constexpr double kMagatamaWait = 1.0;
    static constexpr double kJyuzuWait = 0.7;
    static constexpr double kOmamoriWait = 0.9;
    static constexpr double kDefaultWait = 1.0;
};
