// The game-over dialog's layout: a dim that also takes the board view's tint, the window with
// the title (normal or hell dressing), the coins owned, the continue's offer and price, the
// continue and give-up buttons, and below it the button that hides the window to show the board.
#include <string>

#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"
#include "puzzle/screen/PuzzleScene.h"

namespace {

constexpr eng::Vec2 kPanelSize{880, 1040};
// Moves the panel 80 above the centre, so it spans y -600 to 440 and leaves room below for the
// board button.
constexpr float kPanelY = -80;
constexpr eng::Color kHellRed = eng::Color::Rgb(0x8e1026);
constexpr eng::Color kHellInk = eng::Color::Rgb(0x2a0610);
constexpr eng::Color kGold = eng::Color::Rgb(0xb8860b);

std::string Pick(const char* key) { return Localize::GetText(key); }

// Used by both dressings, so the two titles share one place: y -400 in a panel whose top edge is
// at -520, that is 120 below the edge.
eng::Text* Title(eng::World& world, eng::Object* parent, const std::string& name, const char* key, eng::Color color,
                 eng::Color outline) {
    eng::Text* t = ShellUi::Label(world, parent, name, Pick(key), {0, -400}, {780, 120}, 86, color);
    t->bold = true;
    t->outlineColor = outline;
    t->outlineWidth = 5;
    return t;
}

}  // namespace

// Adds the component first and fills its handles as the parts are made. Texts such as "0" and the
// empty reason are placeholders that Open() overwrites.
PuzzleGameOverModal* BuildPuzzleGameOverModal(eng::World& world, eng::Object* canvas, PuzzleScene* scene) {
    eng::Object* root = ShellUi::Node(world, canvas, "PuzzleGameOverModal", {0, 0}, {1080, 1920});
    auto* modal = root->AddComponent<PuzzleGameOverModal>();
    modal->scene = eng::HandleOf(scene);

    // The dim takes every tap, also while the window is hidden for the board view.
    eng::Image* dim = ShellUi::Fill(world, root, "Dim", eng::Color::Rgb(0x120e1e, PuzzleGameOverModal::kBoardViewDim),
                                    {0, 0}, {1080, 1920}, true);
    // Kept because the board view changes this image's alpha. It is built with kBoardViewDim, the
    // same value the dialog restores when the window returns.
    modal->windowImage = eng::HandleOf(dim);
    eng::Object* window = ShellUi::Node(world, root, "Window", {0, 0}, {1080, 1920});
    modal->windowRect = window->handle();

    eng::Image* panel = ShellUi::Framed(world, window, "Panel", "UI/panel", {0, kPanelY}, kPanelSize, 90, true);
    eng::Object* p = &panel->gameObject();
    // Two different objects: windowRect is the full-screen parent, windowObj the panel inside it.
    // The board view hides only the panel, so whatever hangs directly under the parent stays
    // visible.
    modal->windowObj = p->handle();

    eng::Object* normal = ShellUi::Node(world, p, "UiNormal", {0, 0}, kPanelSize);
    Title(world, normal, "Title", "GAMEOVER_TITLE", ShellUi::kAccent, ShellUi::kPaper);
    // The reason lives inside the normal dressing, so it disappears with it: a hell stage shows
    // the fixed line below, although Open() still sets this text.
    eng::Text* reason = ShellUi::Label(world, normal, "Subtitle", "", {0, -310}, {760, 60}, 42, ShellUi::kInk);
    reason->bold = true;
    modal->reasonText = eng::HandleOf(reason);
    modal->uiNormal = normal->handle();

    eng::Object* hell = ShellUi::Node(world, p, "UiHell", {0, 0}, kPanelSize);
    ShellUi::Fill(world, hell, "Band", kHellRed, {0, -390}, {kPanelSize.x - 120, 150});
    Title(world, hell, "Title", "GAMEOVER_HELL_TITLE", ShellUi::kPaper, kHellInk);
    ShellUi::Label(world, hell, "Subtitle", Pick("GAMEOVER_HELL_LINE"), {0, -280}, {760, 60}, 42, kHellRed)->bold =
        true;
    modal->uiHell = hell->handle();
    // Matches the dialog's default; Open() sets both dressings from the hell flag each time.
    hell->SetActive(false);

    // The coins owned.
    ShellUi::Picture(world, p, "CoinIcon", "ItemImage/item_coin", {-170, -180}, {96, 96});
    ShellUi::Label(world, p, "CoinCaption", Pick("GAMEOVER_COINS_OWNED"), {40, -205}, {300, 44}, 32, ShellUi::kInk);
    eng::Text* owned = ShellUi::Label(world, p, "CoinHaveText", "0", {40, -160}, {300, 60}, 52, ShellUi::kInk);
    owned->bold = true;
    modal->coinHaveText = eng::HandleOf(owned);

    // The offer: five more turns for the price of this continue.
    eng::Object* offer = ShellUi::Node(world, p, "Offer", {0, -20}, {760, 200});
    modal->offerObj = offer->handle();
    ShellUi::Fill(world, offer, "Back", eng::Color::Rgb(0xf3e3c6), {0, 0}, {720, 190});
    // Fixed text that the dialog never rewrites. The turns themselves are granted through
    // PuzzleBonusBlocks, so a change there needs a change here.
    eng::Text* turns = ShellUi::Label(world, offer, "TurnText", "+5", {-200, -10}, {240, 130}, 110, ShellUi::kAccent);
    turns->bold = true;
    turns->outlineColor = ShellUi::kPaper;
    turns->outlineWidth = 4;
    modal->turnText = eng::HandleOf(turns);
    ShellUi::Label(world, offer, "TurnCaption", Pick("GAMEOVER_TURNS"), {-200, 62}, {240, 44}, 34, ShellUi::kInk)
        ->bold = true;
    eng::Text* coins =
        ShellUi::Label(world, offer, "CoinText", Pick("GAMEOVER_COINS"), {130, 62}, {380, 44}, 34, ShellUi::kInk);
    coins->bold = true;
    modal->coinText = eng::HandleOf(coins);
    // All price steps lie on the same spot and start hidden; Open() shows the one matching
    // continueCount. Element 2 reads "300", the price of the third continue.
    for (int i = 0; i < PuzzleGameOverModal::CONTINUE_MAX; ++i) {
        // The printed price is computed here, while the amount charged comes from
        // Config::LIFE_RECOVERY_PRICE: the 100 must equal that constant, or the player pays
        // something other than what is shown.
        const std::string price = std::to_string(100 * (i + 1));
        eng::Object* step = ShellUi::Node(world, offer, "ContinueText" + std::to_string(i + 1), {130, -15}, {380, 110});
        ShellUi::Picture(world, step, "Coin", "ItemImage/item_coin", {-130, 0}, {84, 84});
        eng::Text* t = ShellUi::Label(world, step, "Price", price, {40, 0}, {240, 100}, 84, kGold);
        t->bold = true;
        t->outlineColor = ShellUi::kPaper;
        t->outlineWidth = 4;
        step->SetActive(false);
        modal->continueTextObj[static_cast<size_t>(i)] = step->handle();
    }

    // Spans y 0 to 160 and so overlaps both the offer, which reaches down to 80, and the continue
    // button, which begins at 130. That works because Open() shows either this notice or those
    // two.
    eng::Text* notice = ShellUi::Label(world, p, "NotReturnGameText", Pick("GAMEOVER_NO_CONTINUE"), {0, 80}, {760, 160},
                                       48, ShellUi::kAccent);
    notice->bold = true;
    notice->gameObject().SetActive(false);
    modal->notReturnGameTextObj = notice->gameObject().handle();

    // This button and the two below get no action here; Open() adds their listeners the first time
    // it runs.
    eng::Button* go =
        ShellUi::TextButton(world, p, "ContinueButton", Pick("GAMEOVER_CONTINUE"), {0, 200}, {560, 140}, {});
    modal->continueButton = eng::HandleOf(go);
    // Relies on TextButton giving the button a child named "Label" that carries the Text. The
    // result is used directly, so that name has to stay in step with ShellUi.
    modal->continueLabel = eng::HandleOf(go->gameObject().Find("Label")->GetComponent<eng::Text>());
    eng::Button* cancel =
        ShellUi::TextButton(world, p, "CancelButton", Pick("GAMEOVER_GIVE_UP"), {0, 360}, {460, 120}, {});
    modal->cancelButton = eng::HandleOf(cancel);

    // Outside the window, so it stays while the window is hidden.
    eng::Button* board =
        ShellUi::TextButton(world, window, "CheckBoardButton", Pick("GAMEOVER_CHECK_BOARD"), {0, 800}, {560, 110}, {});
    // At y 800 the button spans 745 to 855, well below the panel's lower edge at 440 and inside
    // the screen's half height of 960.
    modal->checkBoardButton = eng::HandleOf(board);
    modal->checkBoardLabel = eng::HandleOf(board->gameObject().Find("Label")->GetComponent<eng::Text>());

    root->SetActive(false);
    return modal;
}
