#pragma once
#include "core/Object.h"
#include "core/World.h"
#include "foundation/support/TemplateRef.h"
#include "puzzle/board/PuzzleEnums.h"

class ItemController;
class PuzzleMain;

// The item bar of the puzzle screen, built into the HUD canvas `canvas` (between the top panel
// and the board): the four item buttons, the selection mask, and the effect root on the board.
// Wires the controller to the engine and the item effects to the screen's effect registry.
ItemController* BuildItemBar(eng::World& world, eng::Object* canvas, PuzzleMain& main);

// The effect an item use plays, drawn by the game: the item's picture in motion and bursts of
// sparkles. Unset for ItemState::None.
TemplateRef BuildItemEffect(ItemState state);
