/*
 * Passes presses and releases on to the board's touch handling, and equips the board object to
 * receive them.
 */
#include "puzzle/board/BoardPointer.h"

#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "ui/Image.h"

void BoardPointer::OnPointerDown(eng::Vec2 position) {
    // The board is looked up at each event, so one that arrives after the board is gone is
    // dropped.
    if (PuzzleMain* main = puzzleMain.Get()) main->TakePointerEvent({eng::Input::PointerEvent::Kind::Down, position});
}

void BoardPointer::OnPointerUp(eng::Vec2 position) {
    if (PuzzleMain* main = puzzleMain.Get()) main->TakePointerEvent({eng::Input::PointerEvent::Kind::Up, position});
}

BoardPointer* AddBoardPointer(PuzzleMain& main) {
    eng::Object& board = main.gameObject();
    board.transform.size = {PuzzleLayout::kBlockSize * Config::FIELD_WIDTH,
                            PuzzleLayout::kBlockSize * Config::FIELD_HEIGHT};
    // Clear: it only catches the pointer, under the cells and blocks drawn after it.
    auto* box = board.AddComponent<eng::Image>();
    box->color = eng::Color::Clear();
    box->raycastTarget = true;
    auto* pointer = board.AddComponent<BoardPointer>();
    // Until this is set, the pointer has no board and drops what it receives.
    pointer->puzzleMain = main.HandleAs<PuzzleMain>();
    return pointer;
}
