#pragma once

// Registers the stage editor's templates: "PuzzleEditorScene" (the whole editor: camera, board,
// palette, fields, buttons and the goal-row builder), "Editor/PaletteEntry" and
// "Editor/GoalCandidate". The board's cells and blocks are the puzzle's own templates, which
// this registers too.
void RegisterEditorTemplates();
