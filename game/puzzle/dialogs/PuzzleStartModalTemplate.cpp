// The start dialog's layout: a dim, the window with the level ribbon and the area's name, the
// goals on a dark strip, the three help-item toggles (picture, name, owned-count badge), Play,
// and the round close button on the window's corner.
#include <string>

#include "foundation/save/UserData.h"
#include "foundation/shell/PlaceholderScene.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/dialogs/PuzzleStartModal.h"

namespace {

// Positions in this layout count from the parent's centre with y growing downward, so the panel's
// top edge is at -590 and its bottom edge at 590.
constexpr eng::Vec2 kPanelSize{900, 1180};
constexpr float kPanelY = -20;
constexpr float kPanelBorder = 90;
constexpr eng::Vec2 kToggleSize{220, 220};
constexpr float kToggleY = 60;
// Centre to centre: toggles 220 wide leave gaps of 50, and the three together span -380 to 380
// inside the panel's -450 to 450.
constexpr float kToggleSpacing = 270;
constexpr eng::Color kRibbonOutline = eng::Color::Rgb(0x7a2336, 0.85f);

// The text is looked up once, when the dialog is built; Open does not refresh captions.
eng::Text* Caption(eng::World& world, eng::Object* parent, const std::string& name, const char* key, float y) {
    eng::Text* t = ShellUi::Label(world, parent, name, Localize::GetText(key), {0, y}, {700, 56}, 40, ShellUi::kInk);
    t->bold = true;
    return t;
}

// Button and face image share one object because PuzzleStartModal tints the image it finds on the
// button's own object. The index picks the item from kHelpItems and must be 0 to 2.
eng::Button* HelpItemToggle(eng::World& world, eng::Object* parent, int index) {
    const int itemID = static_cast<int>(PuzzleStartModal::kHelpItems[static_cast<size_t>(index)].item);
    // The middle toggle is centred: indices 0, 1 and 2 give -270, 0 and 270.
    const float x = (static_cast<float>(index) - 1) * kToggleSpacing;
    eng::Image* face = ShellUi::Framed(world, parent, "HelpItem" + std::to_string(index + 1), "UI/panel", {x, kToggleY},
                                       kToggleSize, 60, true);
    eng::Object* o = &face->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    o->AddComponent<ButtonPushAnimation>();
    eng::Image* picture = ShellUi::Node(world, o, "ItemImage", {0, 0}, {150, 150})->AddComponent<eng::Image>();
    picture->sprite = Item::GetItemSprite(itemID);
    picture->preserveAspect = true;
    // Keeps the picture from catching the tap meant for the button on the face behind it.
    picture->raycastTarget = false;
    // The name under the toggle, where a long one has room.
    ShellUi::Label(world, o, "ItemName", Item::GetItemName(itemID), {0, kToggleSize.y / 2 + 32}, {kToggleSpacing, 48},
                   32, ShellUi::kInk)
        ->bold = true;
    // The count sits on a badge on the toggle's corner.
    const eng::Vec2 badge{kToggleSize.x / 2 - 22, -kToggleSize.y / 2 + 22};
    // Centred at 88, -88 and 84 wide, the badge reaches 130, which is 20 past the toggle's right
    // edge at 110, and as far past its top.
    ShellUi::Picture(world, o, "Badge", "UI/badge", badge, {84, 84});
    // The dialog finds this text by the child name "Label" and writes the owned count or the check
    // mark into it, so the name must not change. The "0" stands until the first opening.
    eng::Text* count = ShellUi::Label(world, o, "Label", "0", badge + eng::Vec2{0, -2}, {84, 84}, 40, ShellUi::kPaper);
    count->bold = true;
    count->outlineColor = kRibbonOutline;
    return button;
}

}  // namespace

PuzzleStartModal* BuildPuzzleStartModal(eng::World& world, eng::Object* canvas) {
    eng::Object* root = ShellUi::Node(world, canvas, "PuzzleStartModal", {0, 0}, {1080, 1920});
    auto* modal = root->AddComponent<PuzzleStartModal>();
    // The dim takes every tap that misses the window.
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Object* window = ShellUi::Node(world, root, "Window", {0, kPanelY}, kPanelSize);
    // An inherited field, not one of the dialog's own; it points at the window without the dim,
    // which stays outside it.
    modal->windowRect = window->handle();
    eng::Image* panel = ShellUi::Framed(world, window, "Panel", "UI/panel", {0, 0}, kPanelSize, kPanelBorder, true);
    eng::Object* p = &panel->gameObject();

    // The level on a ribbon across the window's top edge.
    ShellUi::Framed(world, p, "Ribbon", "UI/button", {0, -kPanelSize.y / 2 + 20}, {620, 150}, 48);
    // The level 1 is a placeholder that Open replaces with the next stage, as it does the empty
    // area name below.
    eng::Text* level = ShellUi::Label(world, p, "LevelText", Localize::Format("LEVEL_NUMBER", "1"),
                                      {0, -kPanelSize.y / 2 + 14}, {580, 120}, 72, ShellUi::kPaper);
    level->bold = true;
    level->outlineColor = kRibbonOutline;
    level->outlineWidth = 5;
    modal->levelText = eng::HandleOf(level);
    eng::Text* area = ShellUi::Label(world, p, "AreaText", "", {0, -440}, {700, 60}, 40, ShellUi::kAccent);
    area->bold = true;
    modal->areaText = eng::HandleOf(area);

    Caption(world, p, "GoalCaption", "START_GOALS", -360);
    ShellUi::Framed(world, p, "GoalStrip", "UI/toast", {0, -238}, {720, 180}, 56);
    // A node of its own, apart from the strip behind it, so goal widgets can be cleared and
    // rebuilt without touching the background. Four goals at a spacing of 150 have their centres
    // from -225 to 225, within its width of 700.
    modal->goalRow = ShellUi::Node(world, p, "GoalRow", {0, -238}, {700, 160})->handle();

    Caption(world, p, "HelpItemCaption", "START_HELP_ITEMS", -100);
    // The numbering must follow kHelpItems and UserData::useHelpItem: a swapped pair would show
    // one item's picture while choosing and counting the other.
    modal->helpItem1 = eng::HandleOf(HelpItemToggle(world, p, 0));
    modal->helpItem2 = eng::HandleOf(HelpItemToggle(world, p, 1));
    modal->helpItem3 = eng::HandleOf(HelpItemToggle(world, p, 2));
    ShellUi::Label(world, p, "HelpItemHint", Localize::GetText("START_HELP_ITEM_HINT"), {0, 290}, {760, 48}, 32,
                   eng::Color::Rgb(0x6b6080));

    eng::Button* play =
        ShellUi::TextButton(world, p, "PlayButton", Localize::GetText("BUTTON_PLAY"), {0, 420}, {560, 150}, {});
    play->gameObject().AddComponent<ButtonPushAnimation>();
    if (eng::Object* label = play->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 60;
    modal->playButton = eng::HandleOf(play);

    // Centred 30 inside the panel's corner with a half width of 60, so it juts out 30 past the top
    // and right edges.
    eng::Image* closeFace = ShellUi::Picture(world, p, "CloseButton", "UI/badge",
                                             {kPanelSize.x / 2 - 30, -kPanelSize.y / 2 + 30}, {120, 120}, true);
    eng::Object* close = &closeFace->gameObject();
    auto* closeButton = close->AddComponent<eng::Button>();
    close->AddComponent<ButtonPushAnimation>();
    eng::Text* cross = ShellUi::Label(world, close, "Cross", "\xC3\x97", {0, -6}, {120, 120}, 80, ShellUi::kPaper);
    cross->bold = true;
    cross->outlineColor = kRibbonOutline;
    modal->closeButton = eng::HandleOf(closeButton);

    // Switched off only after the whole tree is built and the handles are set, so the dialog is
    // complete before anyone opens it.
    root->SetActive(false);
    return modal;
}

void RegisterPuzzleStartModalTemplate() {
    // One string serves both the registration and the home screen's setting, so the two cannot
    // drift apart.
    const std::string name = "PuzzleStartModal";
    eng::Templates::Register(name, [](eng::World& world, eng::Object* parent) -> eng::Object* {
        return &BuildPuzzleStartModal(world, parent)->gameObject();
    });
    // Until the home screen comes, its stand-in's PLAY opens this dialog.
    PlaceholderScene::homePlayDialog = name;
}
