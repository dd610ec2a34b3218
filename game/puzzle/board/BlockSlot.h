#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/TableEnums.h"
#include "input/Collider2D.h"
#include "ui/Image.h"

class BlockBase;
class PuzzleMain;

// One board cell: its place, the block standing in it, whether it spawns new blocks, and an
// optional cell state (a row of the cell-state table) that limits what the block on it may do.
class BlockSlot : public eng::Component {
public:
    // State sprites are "Slots/" + fileName.
    static constexpr const char* kSpriteFolder = "Slots/";
    // Cleared states play no effect or sound in the stage editor's engine scene.
    static constexpr const char* kEditorSceneName = "PuzzleEditorScene";

    // Shows the state; enabled only while a state is set. Lives on the slot-state layer.
    eng::Handle<eng::Image> slotStateImage;
    int fieldX = 0;
    int fieldY = 0;
    eng::Handle<BlockBase> block;
    // The board it belongs to (its effects and sounds are the board's).
    eng::Handle<PuzzleMain> puzzleMain;
    bool isBlockCreate = false;
    int makedBlockNum = 0;

    // The state row, or null for a normal cell.
    const BlockSlotData* slotData() const { return slotData_ ? &*slotData_ : nullptr; }
    // The state's id, or -1 for a normal cell.
    int SlotID() const { return slotData_ ? slotData_->id : -1; }
    BlockBase* GetBlock() const { return block.Get(); }

    // id <= 0 clears the state. An id without a row is logged and the cell keeps what it had.
    void SetSlotData(int id);
    void DeleteSlot();

    bool IsSlotNormal() const { return !slotData_; }
    bool IsSlotMatch() const { return !slotData_ || slotData_->isMatch; }
    bool IsSlotSwap() const { return !slotData_ || slotData_->isSwap; }
    bool IsSlotFall() const { return !slotData_ || slotData_->isFall; }
    bool IsSlotEffect() const { return !slotData_ || slotData_->isEffect; }
    // A normal cell answers true for InBlock and false for Chain.
    bool CheckSlotBreakType(SlotBreakType type) const {
        return slotData_ ? slotData_->breakType == type : type == SlotBreakType::InBlock;
    }

    eng::Routine CreateEffect(TemplateRef effect);

    // The cell's collider is on exactly while it holds no block, so a touch lands on the block
    // when there is one (CheckInBlock).
    void Update() override;

private:
    std::optional<BlockSlotData> slotData_;
    eng::Handle<eng::BoxCollider2D> collider_;
    bool colliderLooked_ = false;
};
