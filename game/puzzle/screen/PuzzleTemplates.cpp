// The board's object templates: the block, the cell and the board with its layers and pool.
#include "core/World.h"
#include "input/Collider2D.h"
#include "puzzle/board/BoardPointer.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "ui/Image.h"

namespace {

constexpr eng::Vec2 kCellSize{PuzzleLayout::kBlockSize, PuzzleLayout::kBlockSize};

// Back and Front are empty nodes on either side of the picture; BlockBase receives handles to them
// and to the image, so those three must exist before the component is wired.
eng::Object* BuildBlock(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("Block", parent);
    root->transform.size = kCellSize;
    eng::Object* back = world.CreateObject("Back", root);
    eng::Object* picture = world.CreateObject("Image", root);
    picture->transform.size = kCellSize;
    auto* image = picture->AddComponent<eng::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    eng::Object* front = world.CreateObject("Front", root);
    // The collider sits on the root at full cell size, so the touch area does not depend on the
    // picture, which keeps its aspect and ignores raycasts.
    root->AddComponent<eng::BoxCollider2D>()->size = kCellSize;
    auto* block = root->AddComponent<BlockBase>();
    block->blockImage = eng::HandleOf(image);
    block->frontTransform = front->handle();
    block->backTransform = back->handle();
    return root;
}

eng::Object* BuildSlot(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("BlockSlot", parent);
    root->transform.size = kCellSize;
    // The plain tile; the cell picks one of the two checkerboard tiles for its place.
    root->AddComponent<eng::Image>()->raycastTarget = false;
    eng::Object* state = world.CreateObject("SlotState", root);
    state->transform.size = kCellSize;
    auto* stateImage = state->AddComponent<eng::Image>();
    stateImage->raycastTarget = false;
    // Disabled until the cell has a state to show; otherwise an image without a sprite would draw
    // a plain box over the tile.
    stateImage->SetEnabled(false);
    root->AddComponent<eng::BoxCollider2D>()->size = kCellSize;
    auto* cell = root->AddComponent<BlockSlot>();
    cell->slotStateImage = eng::HandleOf(stateImage);
    return root;
}

}  // namespace

PuzzleMain* BuildPuzzleBoard(eng::World& world, eng::Object* parent) {
    // The board gets the two builders directly, so it can be built without the names registered
    // below.
    PuzzleMain* main = BuildBoard(world, parent, TemplateRef(BuildSlot), TemplateRef(BuildBlock));
    // Touches reach the board through the event system, like every other target.
    AddBoardPointer(*main);
    return main;
}

void RegisterPuzzleTemplates() {
    eng::Templates::Register("Puzzle/Block", BuildBlock);
    eng::Templates::Register("Puzzle/BlockSlot", BuildSlot);
    eng::Templates::Register("Puzzle/Board", [](eng::World& world, eng::Object* parent) {
        // A template builder must return the root object, while BuildPuzzleBoard returns the
        // component on it.
        return &BuildPuzzleBoard(world, parent)->gameObject();
    });
}
