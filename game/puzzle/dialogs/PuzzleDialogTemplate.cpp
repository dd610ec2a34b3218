// Stand-ins for the puzzle screen's dialogs: a dimmed screen, a panel with a title, the stage's
// score and stars, and the one button that lets the flow go on.
#include <functional>
#include <string>

#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/PuzzleScreenTemplate.h"
#include "puzzle/screen/PuzzleStandInDialog.h"

namespace {

constexpr float kPanelBorder = 90;
constexpr eng::Vec2 kPanelSize{860, 760};
constexpr eng::Color kGold = eng::Color::Rgb(0xffd23f);
constexpr eng::Color kGoldOutline = eng::Color::Rgb(0x8a4b00);
constexpr eng::Color kStarUnlit = eng::Color::Rgb(0xd8ccb8);
const char* const kStarGlyph = "\xE2\x98\x85";

struct DialogLook {
    const char* name;
    // Localisation keys.
    const char* title;
    eng::Color titleColor;
    eng::Color titleOutline;
    const char* button;
};

// Builds the whole tree under one inactive root and returns that root, which the caller stores and
// later activates. The message starts empty and the score at "0"; both are handed to the
// PuzzleStandInDialog as handles, to be filled in from the stage.
eng::Object* BuildStandIn(eng::World& world, eng::Object* canvas, const DialogLook& look,
                          std::function<void()> onButton) {
    eng::Object* root = ShellUi::Node(world, canvas, look.name, {0, 0}, {1080, 1920});
    auto* dialog = root->AddComponent<PuzzleStandInDialog>();
    // The dim takes every tap that misses the panel.
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Image* panel = ShellUi::Framed(world, root, "Panel", "UI/panel", {0, -40}, kPanelSize, kPanelBorder, true);
    eng::Object* p = &panel->gameObject();

    eng::Text* title =
        ShellUi::Label(world, p, "Title", Localize::GetText(look.title), {0, -250}, {760, 110}, 80, look.titleColor);
    title->bold = true;
    title->outlineColor = look.titleOutline;
    title->outlineWidth = 5;
    eng::Text* message = ShellUi::Label(world, p, "Message", "", {0, -150}, {760, 70}, 44, ShellUi::kInk);
    message->bold = true;
    dialog->messageText = eng::HandleOf(message);

    // The stars sit at x -150, 0 and 150. The middle one is 150 wide with font size 127 and is
    // raised by 20 against its neighbours, which are 120 wide with font size 102.
    for (int i = 0; i < 3; ++i) {
        eng::Vec2 at{(static_cast<float>(i) - 1) * 150, i == 1 ? -40.f : -20.f};
        float size = i == 1 ? 150.f : 120.f;
        // The unlit star shares place and size with the gold one made next, and no handle to it is
        // kept. Hiding dialog->stars[i] therefore uncovers it, and nothing has to switch it on.
        ShellUi::Label(world, p, "StarSlot" + std::to_string(i + 1), kStarGlyph, at, {size, size},
                       static_cast<int>(size * 0.85f), kStarUnlit);
        eng::Text* star = ShellUi::Label(world, p, "Star" + std::to_string(i + 1), kStarGlyph, at, {size, size},
                                         static_cast<int>(size * 0.85f), kGold);
        star->outlineColor = kGoldOutline;
        star->outlineWidth = 4;
        dialog->stars[static_cast<size_t>(i)] = star->gameObject().handle();
    }

    ShellUi::Label(world, p, "ScoreCaption", Localize::GetText("PUZZLE_SCORE"), {0, 70}, {400, 50}, 36,
                   ShellUi::kAccent)
        ->bold = true;
    eng::Text* score = ShellUi::Label(world, p, "ScoreText", "0", {0, 130}, {600, 90}, 72, ShellUi::kInk);
    score->bold = true;
    dialog->scoreText = eng::HandleOf(score);

    // The last use of onButton, so it can be moved into the button.
    ShellUi::TextButton(world, p, "Button", Localize::GetText(look.button), {0, 260}, {440, 130}, std::move(onButton));
    root->SetActive(false);
    return root;
}

}  // namespace

void BuildPuzzleDialogs(eng::World& world, eng::Object* canvas, PuzzleScene* scene, PuzzleSceneUI* ui) {
    // The button actions hold a handle instead of the raw pointer: should the screen be gone when
    // a button is pressed, Get() gives null and the press does nothing.
    eng::Handle<PuzzleScene> s = eng::HandleOf(scene);
    auto resume = [s] {
        if (PuzzleScene* p = s.Get()) p->CloseDialog();
    };
    // Leaves the puzzle, where resume only closes the dialog and lets the stage go on. Game over
    // takes this one, since a lost stage has nothing to resume.
    auto home = [s] {
        if (PuzzleScene* p = s.Get()) p->BackHome();
    };
    const DialogLook settings{"SettingModal", "PAUSE_SETTINGS", ShellUi::kInk, ShellUi::kPaper, "BUTTON_RESUME"};
    const DialogLook debug{"DebugModal", "PAUSE_DEBUG", ShellUi::kInk, ShellUi::kPaper, "BUTTON_RESUME"};
    const DialogLook over{"PuzzleGameOverModal", "GAMEOVER_TITLE", ShellUi::kAccent, ShellUi::kPaper,
                          "BUTTON_BACK_HOME"};
    // Only handles to the roots are kept, so the screen must check them before opening a dialog.
    ui->settingModal = BuildStandIn(world, canvas, settings, resume)->handle();
    ui->debugModal = BuildStandIn(world, canvas, debug, resume)->handle();
    ui->puzzleGameOverModal = BuildStandIn(world, canvas, over, home)->handle();
}
