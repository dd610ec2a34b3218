#pragma once
#include "core/Object.h"
#include "core/World.h"

class PuzzleScene;
class PuzzleSceneUI;

// The parts of the puzzle screen's template. Positions are canvas units from the parent's
// centre (y down); the board itself sits where PuzzleLayout puts it.

// The top of the screen: stage ribbon, turns badge, score, star gauge and its stars, and the
// place of the goal display.
void BuildPuzzleHud(eng::World& world, eng::Object* canvas, PuzzleSceneUI* ui);
// The hell stage's dressing, drawn over the background and under the board.
void BuildHellEffect(eng::World& world, eng::Object* parent, PuzzleSceneUI* ui);
// The turn warning's tint and banner, and the banner that opens a hell stage.
void BuildPuzzleEffects(eng::World& world, eng::Object* canvas, PuzzleSceneUI* ui);
