#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "input/Input.h"

class PuzzleMain;

// The board as a pointer target: presses that the event system gives it (the topmost target
// under the pointer; a dialog, mask or banner above the board takes them first) go to the
// board's touch handling, with the releases of those presses wherever they happen. The target's
// picture is an invisible box of the board's size.
class BoardPointer : public eng::Component, public eng::PointerHandler {
public:
    eng::Handle<PuzzleMain> puzzleMain;

    void OnPointerDown(eng::Vec2 position) override;
    void OnPointerUp(eng::Vec2 position) override;
};

// Makes the board object a pointer target sized from the board's layout.
BoardPointer* AddBoardPointer(PuzzleMain& main);
