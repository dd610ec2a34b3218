// The debug window's template: a dim over the screen, a panel with two columns of buttons, the
// stage number field and the close button. Its own bindings give the operations without a
// caller their buttons.
#include <functional>
#include <string>

#include "core/World.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "home/debug/DebugModal.h"

namespace {

constexpr float kPanelBorder = 90;
constexpr eng::Vec2 kPanelSize{940, 1560};
constexpr eng::Vec2 kButtonSize{390, 116};
// Distance of each column's centre from the middle. A button 390 wide at 205 reaches from 10 to
// 400, so the columns are 20 apart and 70 remain to the panel's edge.
constexpr float kColumnX = 205;
constexpr float kFirstRowY = -520;
// Leaves 22 between rows of buttons 116 high.
constexpr float kRowStep = 138;
constexpr eng::Vec2 kFieldSize{560, 100};

// Centre of a button in panel coordinates, where y grows downwards. Cell(1, 2) gives x 205 and y
// -520 + 2 * 138 = -244; a column other than 0 counts as the right one.
eng::Vec2 Cell(int column, int row) {
    return {column == 0 ? -kColumnX : kColumnX, kFirstRowY + kRowStep * static_cast<float>(row)};
}

// The default handler does nothing; it serves the buttons whose listeners
// DebugModal::ButtonSetting adds at the first Open. Operations that ButtonSetting does not wire
// pass their handler here.
eng::Button* DebugButton(
    eng::World& world, eng::Object* panel, const std::string& name, const std::string& caption, eng::Vec2 pos,
    std::function<void()> onClick = [] {}) {
    eng::Button* b = ShellUi::TextButton(world, panel, name, caption, pos, kButtonSize, std::move(onClick));
    if (auto* label = b->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 38;
    b->gameObject().AddComponent<ButtonPushAnimation>();
    return b;
}

// Builds the whole dialog inactive and hands its parts to the DebugModal component. The dim comes
// before the panel so that it lies beneath it.
eng::Object* BuildDebugModal(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::Node(world, parent, "DebugModal", {0, 0}, {1080, 1920});
    auto* modal = root->AddComponent<DebugModal>();
    // The dim takes every tap that misses the panel.
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Image* panel = ShellUi::Framed(world, root, "Panel", "UI/panel", {0, 0}, kPanelSize, kPanelBorder, true);
    eng::Object* p = &panel->gameObject();
    // The window is the panel alone, without the dim around it.
    modal->windowRect = p->handle();

    eng::Text* title =
        ShellUi::Label(world, p, "Title", Localize::GetText("DEBUG_TITLE"), {0, -660}, {760, 100}, 64, ShellUi::kInk);
    title->bold = true;
    ShellUi::Fill(world, p, "Rule", ShellUi::kAccent, {0, -600}, {120, 8});

    eng::Handle<DebugModal> m = eng::HandleOf(modal);
    // Turns a void method without arguments into a click handler. It captures the handle instead
    // of the pointer, so a click after the dialog is destroyed does nothing.
    auto bind = [m](void (DebugModal::*op)()) {
        return [m, op] {
            if (DebugModal* d = m.Get()) (d->*op)();
        };
    };
    modal->homeButton = eng::HandleOf(DebugButton(world, p, "HomeButton", Localize::GetText("DEBUG_HOME"), Cell(0, 0)));
    modal->reloadButton =
        eng::HandleOf(DebugButton(world, p, "ReloadButton", Localize::GetText("DEBUG_RELOAD"), Cell(1, 0)));
    // The caption is read from the switch at build time, so it is right before ButtonSetting has
    // run.
    modal->changeFall = eng::HandleOf(DebugButton(world, p, "ChangeFall", DebugModal::FallSideLabel(), Cell(0, 1)));
    modal->LeftRewardFrag =
        eng::HandleOf(DebugButton(world, p, "LeftRewardFrag", Localize::GetText("DEBUG_LEFT_REWARD"), Cell(1, 1)));
    DebugButton(world, p, "DailyBonusButton", Localize::GetText("DEBUG_DAILY_BONUS"), Cell(0, 2),
                bind(&DebugModal::DailyBonus));
    DebugButton(world, p, "LanguageButton", Localize::GetText("DEBUG_LANGUAGE"), Cell(1, 2),
                bind(&DebugModal::ChangeLanguage));
    DebugButton(world, p, "LifeLoseButton", Localize::GetText("DEBUG_LIFE_LOSE"), Cell(0, 3),
                bind(&DebugModal::LifeLose));
    DebugButton(world, p, "JobQueueButton", Localize::GetText("DEBUG_JOB_QUEUE"), Cell(1, 3), bind(&DebugModal::Ad2));
    // PostRanking returns a routine, which bind cannot take. It has to be started on the dialog,
    // and so closing the dialog also ends it.
    DebugButton(world, p, "PostRankingButton", Localize::GetText("DEBUG_POST_RANKING"), Cell(0, 4), [m] {
        if (DebugModal* d = m.Get()) d->StartRoutine(d->PostRanking());
    });
    modal->addItemButton =
        eng::HandleOf(DebugButton(world, p, "AddItemButton", Localize::GetText("DEBUG_ADD_ITEM"), Cell(1, 4)));
    modal->chargeClearStar =
        eng::HandleOf(DebugButton(world, p, "ChargeClearStar", Localize::GetText("DEBUG_CLEAR_STAR"), Cell(0, 5)));
    modal->AdButton = eng::HandleOf(DebugButton(world, p, "AdButton", Localize::GetText("DEBUG_AD"), Cell(1, 5)));
    // Sits just under the button of the same cell: that one is centred at y 170 and ends at 228,
    // and this line is centred at 246.
    modal->AdStateText =
        eng::HandleOf(ShellUi::Label(world, p, "AdStateText", "", Cell(1, 5) + eng::Vec2{0, 76}, {380, 40}, 28));

    ShellUi::Label(world, p, "StageCaption", Localize::GetText("DEBUG_STAGE"), {-310, 330}, {260, 80}, 38,
                   ShellUi::kInk)
        ->bold = true;
    // The field spans x -150 to 410 and its caption ends at -180. Both lie at y 330, below the
    // last row of buttons, which ends at 228.
    eng::InputField* stage =
        ShellUi::Field(world, p, "StageInput", Localize::GetText("DEBUG_STAGE_HINT"), {130, 330}, kFieldSize);
    // Six digits cannot overflow an int; a number too high for the game is clamped by
    // SetNextStage.
    stage->characterLimit = 6;
    // Fires on each edit, not on a final confirmation: typing 120 sets stage 1, then 12, then 120.
    // Clearing the field is ignored, so the last valid stage stays.
    stage->onValueChanged.AddListener([](std::string text) { DebugModal::SetNextStage(text); });

    modal->itemViewRoot = ShellUi::Node(world, p, "ItemViewRoot", {0, 470}, {780, 120})->handle();
    // Built with an empty handler; the listener that closes the dialog comes from ButtonSetting.
    modal->closeButton = eng::HandleOf(
        ShellUi::TextButton(world, p, "CloseButton", Localize::GetText("DEBUG_CLOSE"), {0, 640}, {460, 130}, [] {}));
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterDebugModal() { eng::Templates::Register("DebugModal", BuildDebugModal); }
