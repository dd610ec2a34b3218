// The item bar: a dark plate with four paper buttons between the top panel and the board, each
// with the item's picture and a count badge; the selection mask that dims the screen around the
// board and names the selected item; and the effect root over the blocks.
#include "puzzle/screen/ItemBarTemplate.h"

#include <array>
#include <string>

#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/ItemBase.h"
#include "puzzle/screen/ItemController.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleHudMotion.h"
#include "ui/CanvasGroup.h"

namespace {

constexpr std::array<ItemState, 4> kItems{ItemState::Item1, ItemState::Item2, ItemState::Item3, ItemState::Item4};

// The top panel ends 402 units down the canvas and the board's frame starts at 589: the bar
// sits in the middle of that gap. Positions are from the canvas centre (y down).
constexpr eng::Vec2 kBarPos{0, -464};
constexpr eng::Vec2 kBarSize{720, 166};
constexpr float kBarBorder = 56;
constexpr float kButtonSize = 140;
constexpr float kButtonStep = 170;
constexpr float kFaceBorder = 90;
constexpr float kPictureSize = 112;
constexpr eng::Vec2 kBadgePos{50, 46};
constexpr float kBadgeSize = 62;

// The board's frame, from the canvas centre: the mask leaves it clear.
constexpr float kFrameSize = PuzzleLayout::kBlockSize * Config::FIELD_WIDTH + 2 * 26;
constexpr eng::Vec2 kFrameCentre{PuzzleLayout::kBoardCentre.x - 540, PuzzleLayout::kBoardCentre.y - 960};
constexpr float kRimWidth = 8;
// The selected item's name plate covers the top panel while the player picks a cell.
constexpr eng::Vec2 kPlatePos{0, -728};
constexpr eng::Vec2 kPlateSize{1040, 340};

constexpr eng::Color kBadgeOutline = eng::Color::Rgb(0x6b1a2b, 0.9f);
constexpr eng::Color kRimGold = eng::Color::Rgb(0xffd23f, 0.9f);

// A picture whose sprite is set later.
eng::Image* Slot(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, float size) {
    auto* image = ShellUi::Node(world, parent, name, pos, {size, size})->AddComponent<eng::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

ItemBase* BuildButton(eng::World& world, eng::Object* parent, ItemState state, eng::Vec2 pos) {
    std::string name = "Item" + std::to_string(static_cast<int>(state));
    eng::Object* o = ShellUi::Node(world, parent, name, pos, {kButtonSize, kButtonSize});
    // The paper panel keeps its rim and corner blossoms only at its own border width: drawn at
    // twice the size and halved.
    eng::Image* face =
        ShellUi::Framed(world, o, "Face", "UI/panel", {0, 0}, {2 * kButtonSize, 2 * kButtonSize}, kFaceBorder, true);
    face->gameObject().transform.scale = {0.5f, 0.5f};
    auto* button = o->AddComponent<eng::Button>();
    o->AddComponent<ButtonPushAnimation>();
    eng::Image* picture = Slot(world, o, "ItemImage", {0, -2}, kPictureSize);
    picture->sprite = Item::GetItemSprite(static_cast<int>(state));
    if (!picture->sprite) picture->SetEnabled(false);
    eng::Image* badge = ShellUi::Picture(world, o, "CountBadge", "UI/badge", kBadgePos, {kBadgeSize, kBadgeSize});
    eng::Text* count = ShellUi::Label(world, &badge->gameObject(), "NumText", "0", {0, -2}, {kBadgeSize, kBadgeSize},
                                      32, ShellUi::kPaper);
    count->bold = true;
    count->outlineColor = kBadgeOutline;
    count->outlineWidth = 3;

    auto* item = o->AddComponent<ItemBase>();
    item->button = eng::HandleOf(button);
    item->itemImage = eng::HandleOf(picture);
    item->numText = eng::HandleOf(count);
    item->itemState = state;
    return item;
}

// Dims the screen outside the board's frame (and stops taps there), rims the board in gold,
// and names the item on a plate over the top panel.
eng::Object* BuildMask(eng::World& world, eng::Object* parent, ItemController* ctrl) {
    const float w = eng::kCanvasWidth, h = eng::kCanvasHeight;
    eng::Object* mask = ShellUi::Node(world, parent, "ItemMask", {0, 0}, {w, h});
    const float top = kFrameCentre.y - kFrameSize / 2, bottom = kFrameCentre.y + kFrameSize / 2;
    const float left = kFrameCentre.x - kFrameSize / 2, right = kFrameCentre.x + kFrameSize / 2;
    ShellUi::Fill(world, mask, "DimTop", ShellUi::kDim, {0, (-h / 2 + top) / 2}, {w, top + h / 2}, true);
    ShellUi::Fill(world, mask, "DimBottom", ShellUi::kDim, {0, (bottom + h / 2) / 2}, {w, h / 2 - bottom}, true);
    ShellUi::Fill(world, mask, "DimLeft", ShellUi::kDim, {(-w / 2 + left) / 2, kFrameCentre.y},
                  {left + w / 2, kFrameSize}, true);
    ShellUi::Fill(world, mask, "DimRight", ShellUi::kDim, {(right + w / 2) / 2, kFrameCentre.y},
                  {w / 2 - right, kFrameSize}, true);

    // A breathing gold rim says where the next tap goes.
    eng::Object* rim = ShellUi::Node(world, mask, "BoardRim", kFrameCentre, {kFrameSize, kFrameSize});
    rim->AddComponent<eng::CanvasGroup>();
    rim->AddComponent<AlphaPulse>()->low = 0.35f;
    const float edge = kFrameSize / 2 - kRimWidth / 2;
    ShellUi::Fill(world, rim, "RimTop", kRimGold, {0, -edge}, {kFrameSize, kRimWidth});
    ShellUi::Fill(world, rim, "RimBottom", kRimGold, {0, edge}, {kFrameSize, kRimWidth});
    ShellUi::Fill(world, rim, "RimLeft", kRimGold, {-edge, 0}, {kRimWidth, kFrameSize - 2 * kRimWidth});
    ShellUi::Fill(world, rim, "RimRight", kRimGold, {edge, 0}, {kRimWidth, kFrameSize - 2 * kRimWidth});

    eng::Image* plate = ShellUi::Framed(world, mask, "ItemPlate", "UI/panel", kPlatePos, kPlateSize, 90, true);
    eng::Object* p = &plate->gameObject();
    eng::Image* picture = Slot(world, p, "MaskItemImage", {-362, 0}, 210);
    eng::Text* name = ShellUi::Label(world, p, "ItemNameText", "", {110, -92}, {640, 76}, 58, ShellUi::kAccent);
    name->bold = true;
    // Two lines of description fit between the name and the hint.
    eng::Text* description = ShellUi::Label(world, p, "ItemDescription", "", {110, 0}, {640, 108}, 36, ShellUi::kInk);
    ShellUi::Label(world, p, "Hint", Localize::GetText("ITEM_USE_HINT"), {110, 96}, {640, 40}, 28,
                   eng::Color::Rgb(0x2b2540, 0.6f));

    ctrl->maskObj = mask->handle();
    ctrl->maskItemImage = eng::HandleOf(picture);
    ctrl->ItemNameText = eng::HandleOf(name);
    ctrl->ItemDescription = eng::HandleOf(description);
    mask->SetActive(false);
    return mask;
}

}  // namespace

ItemController* BuildItemBar(eng::World& world, eng::Object* canvas, PuzzleMain& main) {
    // The buttons are the mask's siblings, so the selected one can be drawn above it.
    eng::Object* root = ShellUi::Node(world, canvas, "ItemController", {0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight});
    auto* ctrl = root->AddComponent<ItemController>();
    ShellUi::Framed(world, root, "ItemBar", "UI/toast", kBarPos, kBarSize, kBarBorder);
    BuildMask(world, root, ctrl);
    for (size_t i = 0; i < kItems.size(); ++i) {
        float x = (static_cast<float>(i) - 1.5f) * kButtonStep;
        ctrl->items.push_back(eng::HandleOf(BuildButton(world, root, kItems[i], kBarPos + eng::Vec2{x, 0})));
    }

    // Over the blocks, and moving with the board when it shakes.
    eng::Object* effectRoot = world.CreateObject("ItemEffectRoot", &main.gameObject());
    ctrl->EffectRoot = effectRoot->handle();
    eng::Object* screen = canvas ? canvas->parent() : nullptr;
    if (auto* effects = screen ? screen->GetComponentInChildren<PuzzleEffectController>(true) : nullptr) {
        effects->skill1 = BuildItemEffect(ItemState::Item1);
        effects->skill2 = BuildItemEffect(ItemState::Item2);
        effects->skill3 = BuildItemEffect(ItemState::Item3);
        effects->skill4 = BuildItemEffect(ItemState::Item4);
        effects->skillItemRoot = effectRoot->handle();
    }
    ctrl->puzzleMain = main.HandleAs<PuzzleMain>();
    main.SetItemProvider(ctrl, ctrl->Token());
    return ctrl;
}
