/*
 * Holds the board being edited: a grid of cell handles, with each block tied to its cell. Start
 * builds the cells and fills the empty ones; after that, painting and loading both replace blocks
 * through CreateBlockInSlot. Matches and fills are worked out elsewhere: Snapshot copies the ids
 * into a HeadlessBoard, and the answers are brought back cell by cell. Initialize has to run
 * first, because until then SlotAt finds no cell and the loops over the board pass over
 * everything.
 */
#include "editor/PuzzleEditScene.h"

#include <algorithm>

#include "core/Log.h"
#include "core/World.h"
#include "editor/EditBlockWindow.h"
#include "editor/EditVicDataController.h"
#include "foundation/tables/Block.h"
#include "input/Collider2D.h"
#include "input/Input.h"
#include "puzzle/board/BossBlock.h"
#include "puzzle/board/HeadlessBoard.h"
#include "puzzle/board/PuzzleLayout.h"
#include "ui/Image.h"

void PuzzleEditScene::Awake() {
    world().SetActiveSceneName(kSceneName);
    // A folder set before Awake is kept; otherwise saves go under the working folder.
    if (saveFolder.empty()) saveFolder = std::filesystem::current_path();
}

void PuzzleEditScene::Start() {
    Initialize();
    for (int x = 0; x < W; ++x)
        if (BlockSlot* top = SlotAt(x, H - 1)) top->isBlockCreate = true;
    PaddingRandumBlock();
}

void PuzzleEditScene::Update() {
    // HitBlock's ray knows nothing of the builder, so without this test a click on its panel could
    // also choose a palette entry lying beneath.
    if (!BuilderShown()) InputSwap();
}

bool PuzzleEditScene::BuilderShown() const {
    const EditVicDataController* builder = editVicDataController.Get();
    return builder && builder->gameObject().activeInHierarchy();
}

eng::Vec2 PuzzleEditScene::CellLocal(int x, int y) const {
    // The cell's centre measured from the board's centre. With W = 8 and a cell size of 100,
    // column 0 lies at -7 * 50 = -350 and column 7 at 350, so the board is centred for even and
    // odd sizes alike.
    return {(2 * x - W + 1) * blockSize / 2, (2 * y + 1 - H) * blockSize / 2};
}

// Null for a place off the board and for a cell that was never built or is gone, so callers test
// the result before using it.
BlockSlot* PuzzleEditScene::SlotAt(int x, int y) const {
    if (!PuzzleLayout::OnBoard(x, y)) return nullptr;
    return slots[static_cast<size_t>(x)][static_cast<size_t>(y)].Get();
}

BlockBase* PuzzleEditScene::BlockAt(int x, int y) const {
    BlockSlot* cell = SlotAt(x, y);
    return cell ? cell->GetBlock() : nullptr;
}

void PuzzleEditScene::Initialize() {
    // A second pass would build another set of cells over the first and leave the old ones without
    // a handle in the grid.
    if (isInitialized) return;
    eng::Vec2 rect = gameObject().transform.size;
    // The smaller of the two keeps the cells square and the whole board within its object.
    blockSize = std::min(rect.x / W, rect.y / H);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            eng::Object* o = blockSlot.Build(world(), slotParent.Get());
            BlockSlot* cell = o ? o->GetComponent<BlockSlot>() : nullptr;
            if (!cell) {
                eng::Log::Error("PuzzleEditScene: the cell template " + blockSlot.Describe() + " built no BlockSlot");
                if (o) world().Destroy(o);
                // The handle for this place stays empty; later loops skip the cell and Snapshot
                // reports it as -1,-1.
                continue;
            }
            o->transform.position = PuzzleLayout::ToTransform(CellLocal(x, y));
            o->transform.scale = {1, 1};
            o->transform.size = {blockSize, blockSize};
            if (auto* collider = o->GetComponent<eng::BoxCollider2D>()) collider->size = {blockSize, blockSize};
            cell->fieldX = x;
            cell->fieldY = y;
            slots[static_cast<size_t>(x)][static_cast<size_t>(y)] = eng::HandleOf(cell);
            // The plain tiles in a checkerboard, as on the puzzle screen.
            if (auto* tile = o->GetComponent<eng::Image>())
                tile->sprite = eng::LoadSprite((x + y) % 2 ? "Slots/slot_normal_b" : "Slots/slot_normal_a");
            // The cell's state draws above the blocks, on its own layer at the cell's place.
            if (eng::Image* state = cell->slotStateImage.Get(); state && slotStateParent) {
                state->gameObject().SetParent(slotStateParent.Get());
                // Under its new parent the picture's position counts from the layer and no longer
                // from the cell, so the cell's own place is copied over.
                state->gameObject().transform.position = o->transform.position;
                state->gameObject().transform.size = {blockSize, blockSize};
            }
        }
    isInitialized = true;
}

BlockBase* PuzzleEditScene::CreateBlock(int id, int x, int y) { return CreateBlock(id, CellLocal(x, y)); }

// Makes a block that belongs to no cell yet; CreateBlockInSlot ties the two together.
BlockBase* PuzzleEditScene::CreateBlock(int id, eng::Vec2 pos) {
    eng::Object* o = blockTemplate.Build(world(), blockParent.Get());
    BlockBase* block = o ? o->GetComponent<BlockBase>() : nullptr;
    if (!block) {
        eng::Log::Error("PuzzleEditScene: the block template " + blockTemplate.Describe() + " built no BlockBase");
        if (o) world().Destroy(o);
        return nullptr;
    }
    // Put ahead of its siblings, so the new block draws beneath those already there.
    o->SetAsFirstSibling();
    block->SetBlockData(id, false);
    if (block->IsBossBlock())
        if (BossBlock* boss = BossBlock::Ensure(block)) boss->SetBigBlockImage(false);
    o->SetActive(true);
    block->SetPos(pos);
    o->transform.size = {blockSize, blockSize};
    // Painting needs a ray to hit the block and then asks it for its cell; a collider smaller than
    // the cell would leave edges where a click does nothing.
    if (auto* collider = o->GetComponent<eng::BoxCollider2D>()) collider->size = {blockSize, blockSize};
    if (eng::Image* picture = block->blockImage.Get()) picture->gameObject().transform.size = {blockSize, blockSize};
    return block;
}

BlockBase* PuzzleEditScene::CreateBlockInSlot(int id, int x, int y) {
    BlockSlot* cell = SlotAt(x, y);
    if (!cell) return nullptr;
    if (BlockBase* old = cell->GetBlock()) world().Destroy(&old->gameObject());
    // Cleared before the new block is built, so if that fails the cell is empty and does not point
    // to the block just destroyed.
    cell->block.Reset();
    BlockBase* block = CreateBlock(id, x, y);
    if (!block) return nullptr;
    cell->block = eng::HandleOf(block);
    // The link goes both ways: the cell's handle serves the reading of the board, and the block's
    // slot lets InputSwap get from a clicked block to its cell.
    block->SetSlot(cell);
    block->SetPos(CellLocal(x, y));
    return block;
}

bool PuzzleEditScene::CanMatchBlock(const BlockBase* block) const {
    return block && block->CheckBreakType(BreakType::Normal);
}

// The scan runs on a copy and answers in cell codes, which X and Y turn back into places on this
// board. The pointers are to live blocks, so they must not be kept past a repaint of their cells.
std::vector<BlockBase*> PuzzleEditScene::FindMatchAll() const {
    HeadlessBoard board;
    board.Place(Snapshot());
    BoardScan::CellList matched;
    board.main().FindMatchAll(matched);
    std::vector<BlockBase*> out;
    for (int i = 0; i < matched.size; ++i) {
        const int c = matched.at[static_cast<size_t>(i)];
        if (BlockBase* b = BlockAt(BoardScan::X(c), BoardScan::Y(c))) out.push_back(b);
    }
    return out;
}

void PuzzleEditScene::PaddingRandumBlock() {
    // The board's own fill on a copy of this board: the match rules live in one place only.
    HeadlessBoard board;
    // Only the copy is filled as a whole; the loop below takes over ids just for cells that have
    // no block here, so blocks already placed are left alone.
    board.FillEmpty(Snapshot());
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (SlotAt(x, y) && !BlockAt(x, y))
                if (int id = board.BlockID(x, y); id > 0) CreateBlockInSlot(id, x, y);
}

int PuzzleEditScene::SearchBlockCount(VictoryTarget target, int id) const {
    int count = 0;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const BlockSlot* cell = SlotAt(x, y);
            const BlockBase* block = cell ? cell->GetBlock() : nullptr;
            // A cell without a block counts for neither kind of target: a state set on three
            // cells, one of them without a block, gives 2.
            if (!block) continue;
            if (target == VictoryTarget::Block && block->GetBlockID() == id) ++count;
            if (target == VictoryTarget::Slot && cell->SlotID() == id) ++count;
        }
    return count;
}

StageGrid PuzzleEditScene::Snapshot() const {
    StageGrid grid{};
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const BlockSlot* cell = SlotAt(x, y);
            const BlockBase* block = cell ? cell->GetBlock() : nullptr;
            // The first index is x and the second y, the order that BoardLines and Load use too.
            // -1 stands for no block as well as for no cell.
            grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = {block ? block->GetBlockID() : -1,
                                                                    cell ? cell->SlotID() : -1};
        }
    return grid;
}

void PuzzleEditScene::VictoryData() {
    EditVicDataController* builder = editVicDataController.Get();
    if (!builder) {
        eng::Log::Error("PuzzleEditScene: no goal-row builder to open");
        return;
    }
    builder->gameObject().SetActive(true);
    // This may come before the builder's own Start has run, which is why CreateData wires the
    // buttons itself.
    builder->CreateData();
}
