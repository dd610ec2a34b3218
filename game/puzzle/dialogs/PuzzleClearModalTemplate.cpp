// The clear dialog's layout: a warm glow behind the board, a dim, and the window with the title
// ribbon (normal or hell dressing), the cheering character, and the result part that fades in:
// the stars, the score, the reward slots and the next level; the OK button below.
#include <string>

#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "render/Sprite.h"

namespace {

constexpr eng::Vec2 kPanelSize{900, 1340};
constexpr float kPanelY = -20;
// Offsets count from the parent's centre with y growing downward, so this is -1340 / 2 + 20 =
// -650: the ribbon's centre lies 20 inside the panel's top edge and follows it when the panel's
// height changes.
constexpr float kRibbonY = -kPanelSize.y / 2 + 20;
constexpr eng::Color kGold = eng::Color::Rgb(0xffd23f);
constexpr eng::Color kGoldOutline = eng::Color::Rgb(0x8a4b00);
constexpr eng::Color kStarUnlit = eng::Color::Rgb(0xd8ccb8);
constexpr eng::Color kRibbonOutline = eng::Color::Rgb(0x7a2336, 0.85f);
constexpr eng::Color kHellRed = eng::Color::Rgb(0x8e1026);
constexpr eng::Color kHellInk = eng::Color::Rgb(0x2a0610);
constexpr eng::Color kSlotBack = eng::Color::Rgb(0xf3e3c6);
const char* const kStarGlyph = "\xE2\x98\x85";
// The character's poses: standing, and cheering on a clear.
constexpr const char* kPosePictures[] = {"Chara/Girl/A1", "Chara/Girl/A2"};

// Places the text from kRibbonY, so the parent must be panel-sized and centred on the panel, as
// UiHell and UiNormal are; under any other parent the title would leave its ribbon.
eng::Text* Title(eng::World& world, eng::Object* parent, const char* key, eng::Color color, eng::Color outline) {
    eng::Text* t =
        ShellUi::Label(world, parent, "Title", Localize::GetText(key), {0, kRibbonY - 6}, {640, 120}, 70, color);
    t->bold = true;
    t->outlineColor = outline;
    t->outlineWidth = 5;
    return t;
}

// Index 0, 1, 2 gives x -170, 0, 170. Lit and unlit stars both come from here, so a lit star lands
// exactly on the slot of the same index. The font size is 85% of the box, cut to a whole number:
// 170 gives 144, 140 gives 119.
eng::Text* Star(eng::World& world, eng::Object* parent, const std::string& name, int i, eng::Color color) {
    // The middle star is the big one, raised a little.
    const eng::Vec2 at{(static_cast<float>(i) - 1) * 170, i == 1 ? -20.f : 0.f};
    const float size = i == 1 ? 170.f : 140.f;
    eng::Text* star =
        ShellUi::Label(world, parent, name, kStarGlyph, at, {size, size}, static_cast<int>(size * 0.85f), color);
    // The outline follows from comparing the fill with kGold: a lit star must be passed exactly
    // that colour, since every other colour gets the pale outline.
    star->outlineColor = color == kGold ? kGoldOutline : eng::Color::Rgb(0xb0a488);
    star->outlineWidth = 4;
    return star;
}

// Builds one reward cell and wires its parts into an ItemUI, whose handles are how the cell is
// filled later. The centres lie 230 apart and a cell is 200 wide, which leaves 30 between
// neighbours.
ItemUI* RewardSlot(eng::World& world, eng::Object* parent, int i) {
    eng::Object* slot = ShellUi::Node(world, parent, "RewardItem" + std::to_string(i + 1),
                                      {(static_cast<float>(i) - 1) * 230, 0}, {200, 200});
    auto* item = slot->AddComponent<ItemUI>();
    item->backImage = eng::HandleOf(ShellUi::Fill(world, slot, "BackImage", kSlotBack, {0, 0}, {200, 200}));
    eng::Image* plate = ShellUi::Picture(world, slot, "Plate", "UI/badge", {0, -30}, {130, 130});
    plate->color = eng::Color::Rgb(0xfff8ec);
    // Created without a sprite, as the item is not known yet. preserveAspect lets pictures of
    // different proportions fit the 104 square undistorted.
    eng::Image* picture = ShellUi::Node(world, slot, "Image", {0, -30}, {104, 104})->AddComponent<eng::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    item->image = eng::HandleOf(picture);
    eng::Text* amount = ShellUi::Label(world, slot, "Value", "x0", {46, 14}, {120, 50}, 38, ShellUi::kPaper);
    amount->bold = true;
    amount->outlineColor = kRibbonOutline;
    amount->outlineWidth = 4;
    item->value = eng::HandleOf(amount);
    item->name = eng::HandleOf(ShellUi::Label(world, slot, "Name", "", {0, 70}, {220, 44}, 28, ShellUi::kInk));
    // Each cell starts off on its own, besides the whole row being off: a reward is visible only
    // once both its cell and RewardUI are active, so a clear with fewer rewards can leave cells
    // out.
    slot->SetActive(false);
    return item;
}

}  // namespace

// The component is added before the layout, so each part can hand over its handle as soon as it
// exists. Parts that no field receives, such as the dim, the ribbons and the unlit stars, are
// fixed decoration.
PuzzleClearModal* BuildPuzzleClearModal(eng::World& world, eng::Object* canvas, PuzzleScene* scene) {
    eng::Object* root = ShellUi::Node(world, canvas, "PuzzleClearModal", {0, 0}, {1080, 1920});
    auto* modal = root->AddComponent<PuzzleClearModal>();
    modal->scene = eng::HandleOf(scene);

    // A warm light over the stage's background, moved under the board when the dialog opens.
    eng::Object* glow = ShellUi::Node(world, root, "Glow", {0, 0}, {1080, 1920});
    ShellUi::Fill(world, glow, "Light", eng::Color::Rgb(0xffc861, 0.35f), {0, 0}, {1080, 1920});
    modal->addCanvasLayer = eng::HandleOf(glow->AddComponent<AddCanvasLayer>());
    // The last argument makes the dim take taps, so what lies behind the dialog can't be pressed;
    // the light above goes without it.
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);

    eng::Object* window = ShellUi::Node(world, root, "Window", {0, kPanelY}, kPanelSize);
    // Only the window is handed to the base class's windowRect; the glow and the dim are its
    // siblings and stay outside it.
    modal->windowRect = window->handle();
    eng::Image* panel = ShellUi::Framed(world, window, "Panel", "UI/panel", {0, 0}, kPanelSize, 90, true);
    eng::Object* p = &panel->gameObject();

    // The hell and normal dressings are siblings of the same size and place, meant to be shown one
    // at a time. Hell is switched off below and normal left on, so normal is what shows until
    // someone switches them.
    eng::Object* hell = ShellUi::Node(world, p, "UiHell", {0, 0}, kPanelSize);
    ShellUi::Fill(world, hell, "Shade", eng::Color::Rgb(0x8e1026, 0.16f), {0, 0},
                  {kPanelSize.x - 70, kPanelSize.y - 70});
    eng::Image* hellRibbon = ShellUi::Framed(world, hell, "Ribbon", "UI/button", {0, kRibbonY}, {680, 150}, 48);
    hellRibbon->color = eng::Color::Rgb(0x6a1020);
    Title(world, hell, "CLEAR_HELL_TITLE", kGold, kHellInk);
    ShellUi::Label(world, hell, "Subtitle", Localize::GetText("CLEAR_HELL_LINE"), {0, kRibbonY + 92}, {700, 44}, 32,
                   kHellRed)
        ->bold = true;
    hell->SetActive(false);
    modal->uiHell = hell->handle();

    eng::Object* normal = ShellUi::Node(world, p, "UiNormal", {0, 0}, kPanelSize);
    ShellUi::Framed(world, normal, "Ribbon", "UI/button", {0, kRibbonY}, {680, 150}, 48);
    Title(world, normal, "CLEAR_TITLE", kGold, kGoldOutline);
    modal->uiNormal = normal->handle();

    // A soft round plate frames the character's bust.
    ShellUi::Picture(world, p, "CharaPlate", "UI/badge", {0, -375}, {300, 300})->color =
        eng::Color::Rgb(0xffe2a8, 0.55f);
    eng::Image* chara = ShellUi::Picture(world, p, "Chara", kPosePictures[0], {0, -365}, {264, 330});
    chara->preserveAspect = true;
    auto* animator = chara->gameObject().AddComponent<eng::Animator>();
    // Taken from the dialog's own field, so the animator and the dialog name the same parameter.
    animator->parameter = modal->paramKey;
    // States count from 1 while the picture array counts from 0: state 1 is kPosePictures[0],
    // standing, and state 2 is kPosePictures[1], cheering, which is the value of kClearPose.
    // Reordering the pictures changes the pose on a clear.
    for (int pose = 0; pose < 2; ++pose) animator->AddState(pose + 1, {eng::LoadSprite(kPosePictures[pose])}, 1, false);
    modal->animtor = eng::HandleOf(animator);

    eng::Object* result = ShellUi::Node(world, p, "ResaultCanvas", {0, 0}, kPanelSize);
    auto* group = result->AddComponent<eng::CanvasGroup>();
    // The result part is active but fully transparent, so it can fade in as one group. The OK
    // button hangs under the panel instead and is not touched by this alpha.
    group->alpha = 0;
    modal->resaultCanvas = eng::HandleOf(group);

    eng::Object* stars = ShellUi::Node(world, result, "Stars", {0, -120}, {600, 200});
    for (int i = 0; i < 3; ++i) Star(world, stars, "StarSlot" + std::to_string(i + 1), i, kStarUnlit);
    // Each star count has a complete picture of its own, so showing a result means activating one
    // object. For s = 2 the loop lights indices 0 and 1, left and middle, and stores the picture
    // in starGaugeObj[1]. With none active, only the unlit slots remain.
    for (int s = 1; s <= 3; ++s) {
        // The picture for s stars: the first s lit.
        eng::Object* lit = ShellUi::Node(world, stars, "StarGauge" + std::to_string(s), {0, 0}, {600, 200});
        for (int i = 0; i < s; ++i) Star(world, lit, "Star" + std::to_string(i + 1), i, kGold);
        lit->SetActive(false);
        modal->starGaugeObj[static_cast<size_t>(s - 1)] = lit->handle();
    }

    eng::Object* scoreRow = ShellUi::Node(world, result, "ScoreRow", {0, 40}, {700, 150});
    ShellUi::Label(world, scoreRow, "ScoreCaption", Localize::GetText("PUZZLE_SCORE"), {0, -40}, {400, 50}, 38,
                   ShellUi::kAccent)
        ->bold = true;
    // Must stay a direct child of ScoreRow, because the dialog finds the row as this text's
    // parent.
    eng::Text* score = ShellUi::Label(world, scoreRow, "ScoreText", "0", {0, 25}, {640, 96}, 80, ShellUi::kInk);
    score->bold = true;
    modal->scoreText = eng::HandleOf(score);

    eng::Object* rewards = ShellUi::Node(world, result, "RewardUI", {0, 228}, {720, 200});
    // The slots are pushed from left to right, so rewardItems[0] is the left one. RewardSlot
    // centres its spacing on three: a fourth would sit at x = 460, outside this row's half width
    // of 360.
    for (int i = 0; i < PuzzleClearModal::kRewardSlots; ++i)
        modal->rewardItems.push_back(eng::HandleOf(RewardSlot(world, rewards, i)));
    rewards->SetActive(false);
    modal->rewardUI = rewards->handle();

    eng::Text* next = ShellUi::Label(world, result, "NextStageText", "", {0, 375}, {700, 70}, 52, ShellUi::kAccent);
    next->bold = true;
    next->outlineColor = ShellUi::kPaper;
    next->outlineWidth = 4;
    next->gameObject().SetActive(false);
    modal->nextStageText = eng::HandleOf(next);

    // No action is passed here and the button starts inactive, so the dialog can't be confirmed
    // until its own code brings the button up.
    eng::Button* ok =
        ShellUi::TextButton(world, p, "OkButton", Localize::GetText("BUTTON_OK"), {0, 530}, {460, 140}, {});
    ok->gameObject().AddComponent<ButtonPushAnimation>();
    ok->gameObject().SetActive(false);
    modal->okButton = eng::HandleOf(ok);

    root->SetActive(false);
    return modal;
}
