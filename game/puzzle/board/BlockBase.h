#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/PoolableObject.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/TableEnums.h"
#include "puzzle/board/PuzzleEnums.h"
#include "render/Animator.h"
#include "ui/Image.h"

class BlockSlot;
class PuzzleMain;

// One piece on the board: a pooled object that shows one row of the block table, counts its hit
// points and plays its queue of movement orders frame by frame. The engine (PuzzleMain) decides;
// the block carries out and tells through IsLeftOrder whether it still moves.
//
// Positions are board-local (the board's centre is the origin, y up). Motion is stepped in
// Update, not in a routine, so stopping the block's routines (a down-grade) never strands an
// order. The cosmetic animations (pulse, damage bounce, slide, grow) move or scale the picture
// only, so they never fight the block's own motion.
class BlockBase : public PoolableObject {
public:
    // Sprites are "Blocks/" + fileName.
    static constexpr const char* kSpriteFolder = "Blocks/";
    static constexpr float kSwapStep = 8;

    eng::Handle<eng::Image> blockImage;
    // Parent of the damage and break effects.
    eng::Handle<eng::Object> frontTransform;
    eng::Handle<eng::Object> backTransform;
    // The copy sent to the goal display (flying blocks fill it in).
    TemplateRef flyingCopy;
    std::deque<Order> orders;
    // A copy of the current row, so a table reload never leaves a block pointing at nothing.
    BlockData blockData;
    int blockHitPoint = 0;
    eng::Handle<eng::Animator> animator;
    // The boss part of a boss cell; the boss blocks fill it in.
    eng::Handle<eng::Component> bossBlock;
    eng::Handle<BlockSlot> parentSlot;
    // The board that placed it (its rules hear of hits on bosses and of launches).
    eng::Handle<PuzzleMain> puzzleMain;
    // Called when DeleteSpiral ends (the combination's completion).
    std::function<void()> WaitCombine;

    void Init() override;
    virtual void SetBlockData(int _blockID, bool _isDown);

    int GetBlockID() const { return blockData.blockID; }
    ElementType GetElementType() const { return blockData.elementType; }
    BreakType GetBreakType() const { return blockData.breakType; }
    EffectTiming GetEffectTiming() const { return blockData.effectTiming; }
    BlockEffect GetBlockEffect() const { return blockData.blockEffect; }
    bool CheckSameBlock(int id) const { return blockData.blockID == id; }
    bool CheckElementType(ElementType t) const { return blockData.elementType == t; }
    bool CheckBreakType(BreakType t) const { return blockData.breakType == t; }
    bool CheckEffectTiming(EffectTiming t) const { return blockData.effectTiming == t; }
    bool CheckBlockEffect(BlockEffect e) const { return blockData.blockEffect == e; }
    bool IsMatch() const { return blockData.isMatch; }
    bool IsSwap() const { return blockData.isSwap; }
    bool IsFall() const { return blockData.isFall; }
    bool IsIncrease() const { return blockData.blockEffect == BlockEffect::Increase; }
    bool IsIncreaseTarget() const { return blockData.blockID < 10; }
    bool IsBossBlock() const { return blockData.blockID >= 800 && blockData.blockID <= 999; }
    bool IsBindBlock() const;
    bool IsIgnoreBlock() const;

    // The caller also sets the cell's block. The block keeps the last cell it stood in
    // (lastX, lastY): a block that broke without a cell still has a centre for its effect.
    void SetSlot(BlockSlot* slot);
    BlockSlot* GetSlot() const;
    int lastX() const { return lastX_; }
    int lastY() const { return lastY_; }

    void SetPos(eng::Vec2 pos);
    eng::Vec2 GetPos() const;
    void SetColor(eng::Color color);

    bool IsLeftOrder() const { return !orders.empty(); }
    // Its board completes motion at once (headless play).
    bool IsInstant() const;
    // Its board's sounds and break effects (none when nothing shows the board).
    void PlaySE(const std::string& name) const;
    TemplateRef FindBreakEffect(const std::string& name) const;
    // A new swap or fall replaces a pending swap or fall and starts from where the block stands.
    void AddOrderSwap(eng::Vec2 pos);
    void AddOrderFall(eng::Vec2 pos);
    // One hit; true when the block is destroyed (it then leaves its cell and plays its break).
    bool AddOrderDelete(bool callChunk);
    // 0 alive, 1 down-graded, -1 destroyed.
    int CheckBreakBlock();
    void DecrementHP();
    void BlockDownGrade();
    // Destroyed and playing its break: out of the game, back in the pool soon.
    bool IsDeleting() const { return deleting_; }
    // Alive, linked and not leaving: may be tapped, swapped or matched.
    bool IsPlayable() const { return blockHitPoint > 0 && !deleting_ && !IsInPool(); }

    // Plays an effect on the front layer, tinted, and removes it when it has finished.
    eng::Routine CreateEffect(TemplateRef effect, eng::Color tint);
    eng::Routine SlotInAnim();
    eng::Routine IncreaseAnim(Direction direction);
    // Runs on PuzzleMain: this block spirals into `center`'s place, then WaitCombine is called.
    eng::Routine DeleteSpiral(BlockBase* center, Direction direction);
    eng::Routine TapBlockAnim();
    eng::Routine BossDamageAction();
    void Launch();
    void LaunchDarma();

    void Update() override;
    // Back in the pool (or the board going away): a picture lent to another layer comes home.
    void OnDisable() override;

    // Counts hand-outs by the pool; a BlockRef compares it to notice a recycled block.
    uint32_t generation() const { return generation_; }
    // A fall (or its landing bounce) is being played.
    bool IsFalling() const { return fall_.active; }

    // The table colour of an element, for the picture tint of effects.
    static eng::Color ElementColor(ElementType type);

private:
    void DoSwap();
    void DoFall();
    void StepFall();
    void DropMotionOrders();
    void DoDelete();
    eng::Routine DeleteProcess();
    void ResetPicture();

    struct FallMotion {
        bool active = false;
        eng::Vec2 start, end;
        float c = 0, lerp = 0, speed = 0;
        // 0 falling, 1..3 the legs of the landing bounce.
        int phase = 0;
        int step = 0;
        uint64_t startFrame = 0;
    };
    FallMotion fall_;
    uint32_t generation_ = 0;
    bool deleting_ = false;
    int lastX_ = -1, lastY_ = -1;
};

// A block kept across frames (break queue, selections, groups): reads as null once the block
// went back to its pool, even when the pool has handed the same object out again.
class BlockRef {
public:
    BlockRef() = default;
    BlockRef(std::nullptr_t) {}
    BlockRef(BlockBase* b) : handle_(eng::HandleOf(b)), generation_(b ? b->generation() : 0) {}
    BlockBase* Get() const {
        BlockBase* b = handle_.Get();
        return b && !b->IsInPool() && b->generation() == generation_ ? b : nullptr;
    }
    BlockBase* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const BlockBase* p) const { return Get() == p; }
    void Reset() { *this = BlockRef(); }

private:
    eng::Handle<BlockBase> handle_;
    uint32_t generation_ = 0;
};
