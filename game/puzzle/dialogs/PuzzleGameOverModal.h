#pragma once
#include <array>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

class PuzzleScene;

// The dialog that ends a lost stage: a continue for coins (five more turns on the same board,
// the price rising with each continue bought on this screen), the shop when the coins are short,
// the give-up that costs a life and opens the start dialog for a replay, and a view of the board.
// After a fatal deadlock or in a hell stage there is no continue: it gives up by itself.
class PuzzleGameOverModal : public ModalBase {
public:
    static constexpr int CONTINUE_MAX = 5;
    static constexpr float kBoardViewDim = 0.8f;

    eng::Handle<eng::Button> continueButton;
    eng::Handle<eng::Button> cancelButton;
    eng::Handle<eng::Button> checkBoardButton;
    // The shop dialog of the screen, when it has one; the coins are read again when it closes.
    eng::Handle<ModalBase> shopModal;
    // The screen's start dialog, opened for the replay.
    eng::Handle<ModalBase> puzzleStartModal;
    eng::Handle<eng::Object> notReturnGameTextObj;
    eng::Handle<eng::Object> uiNormal;
    eng::Handle<eng::Object> uiHell;
    // One per price step; exactly one is shown.
    std::array<eng::Handle<eng::Object>, CONTINUE_MAX> continueTextObj;
    // Laid out by the template; never written.
    eng::Handle<eng::Text> coinText;
    eng::Handle<eng::Text> turnText;
    eng::Handle<eng::Object> windowObj;
    eng::Handle<eng::Text> coinHaveText;
    // The button labels the dialog rewrites, and the dim behind the window.
    eng::Handle<eng::Text> continueLabel;
    eng::Handle<eng::Text> checkBoardLabel;
    eng::Handle<eng::Image> windowImage;
    // Beyond the dialog's own fields: why the stage was lost, under the title.
    eng::Handle<eng::Text> reasonText;
    // The offer (turns and price), hidden with the continue.
    eng::Handle<eng::Object> offerObj;
    eng::Handle<PuzzleScene> scene;
    bool isReturnGame = true;
    int continueCount = 0;

    void Open() override;
    void Close() override { ModalBase::Close(); }

    // 100 x the number of the next continue, at most 500.
    int GetContinueCoin() const;
    void SetCoinUI();
    void SetButtonActive(bool active);
    // The give-up: once per dialog; the life is spent (and awaited) before the start dialog opens.
    void SelectNotContinue();
    eng::Routine ContinueProcess();

    bool HasGivenUp() const { return givenUp_; }
    bool IsBoardView() const;

private:
    void OnContinueButton();
    void OnCheckBoardButton();
    eng::Routine GiveUpProcess();
    eng::Routine RefreshAfterShop();

    bool givenUp_ = false;
    bool continuing_ = false;
};

// Builds the dialog (inactive) under the screen's dialog canvas.
PuzzleGameOverModal* BuildPuzzleGameOverModal(eng::World& world, eng::Object* canvas, PuzzleScene* scene);
