// The shop's layout: the screen (header, title, coins, the card list, back), the dialog form for
// the puzzle screen, and the two cards. Canvas units, from the parent's centre.
#include <string>

#include "core/World.h"
#include "home/HomeUi.h"
#include "home/header/HomeHeader.h"
#include "home/shop/ShopController.h"
#include "home/shop/ShopModal.h"
#include "home/shop/ShopProductCase.h"
#include "home/shop/ShopScene.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"

namespace {

// Both cards share a width, so they line up in one list; the set card is 180 units higher to hold
// its strip of items.
constexpr eng::Vec2 kCardSize{900, 250};
constexpr eng::Vec2 kSetCardSize{900, 430};
constexpr float kCardBorder = 56;
constexpr float kCardGap = 22;
// Both arrays are indexed by the value of ShopPopupKind, so a new badge needs the same position
// here, in the enumeration and in kBadgeCount.
const char* const kBadges[ShopProductCase::kBadgeCount] = {"sale", "popular", "value"};
const char* const kBadgeKeys[ShopProductCase::kBadgeCount] = {"SHOP_BADGE_SALE", "SHOP_BADGE_POPULAR",
                                                              "SHOP_BADGE_VALUE"};
// The item rows of a set card, in the set's grant order.
const char* const kSetItems[] = {"item_hammer",    "item_magatama", "item_jyuzu",     "item_omamori",
                                 "item_kongousyo", "item_bomb",     "item_magicstone"};

// The position is the centre of the box, so callers that know the left edge add half the width to
// it.
eng::Text* LeftLabel(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                     int fontSize, eng::Color color) {
    eng::Text* t = ShellUi::Label(world, parent, name, "", pos, size, fontSize, color);
    t->align = eng::Text::Align::Left;
    return t;
}

// What every card has: frame, picture, title, line, value, price button, badges and stamp.
ShopProductCase* CardBase(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 size,
                          const std::string& frame, eng::Vec2 picture, float pictureSize, eng::Vec2 button) {
    eng::Object* root = ShellUi::Node(world, parent, name, {0, 0}, size);
    auto* card = root->AddComponent<ShopProductCase>();
    ShellUi::Framed(world, root, "Frame", frame, {0, 0}, size, kCardBorder);
    eng::Image* image =
        ShellUi::Picture(world, root, "Picture", "Shop/coin_pack_100", picture, {pictureSize, pictureSize});
    image->preserveAspect = true;
    card->productImage = eng::HandleOf(image);
    // The text column starts 20 units right of the picture: on the plain card -330 + 100 + 20 =
    // -210, on the set card -320 + 115 + 20 = -185.
    const float textX = picture.x + pictureSize / 2 + 20;
    // The button is 250 wide, so stopping 130 before its centre leaves 5 units between text and
    // button. The column is 380 wide on the plain card and 355 on the set card.
    const float textW = button.x - 130 - textX;
    // The lines are measured from the top edge, so they sit alike on both card heights. With y
    // growing downward, the title's centre is at -125 + 62 = -63 on the plain card.
    const float top = -size.y / 2;
    eng::Text* title = LeftLabel(world, root, "Title", {textX + textW / 2, top + 62}, {textW, 60}, 40, ShellUi::kInk);
    title->bold = true;
    card->titleText = eng::HandleOf(title);
    card->descriptionText = eng::HandleOf(
        LeftLabel(world, root, "Description", {textX + textW / 2, top + 112}, {textW, 44}, 24, HomeUi::kSoftInk));
    eng::Image* icon =
        ShellUi::Picture(world, root, "ValueIcon", "ItemImage/item_coin", {textX + 34, top + 176}, {72, 72});
    icon->preserveAspect = true;
    card->valueIcon = eng::HandleOf(icon);
    // The value's box begins at textX + 70, exactly where the 72 unit icon beside it ends.
    eng::Text* value =
        HomeUi::Figure(world, root, "Value", "", {textX + 170, top + 174}, {200, 70}, 46, ShellUi::kAccent);
    value->align = eng::Text::Align::Left;
    value->outlineColor = ShellUi::kPaper;
    value->outlineWidth = 4;
    card->itemValueText = eng::HandleOf(value);

    // The caption starts empty, and ShopController::BuildCard writes the price into it.
    eng::Button* buy = HomeUi::Button(world, root, "BuyButton", "", button, {250, 116}, 42);
    card->buyButton = eng::HandleOf(buy);
    // The button's caption doubles as the price text. Without one the handle stays unset, which
    // the controller checks for.
    if (eng::Text* caption = HomeUi::CaptionOf(buy)) {
        caption->bold = true;
        card->priceText = eng::HandleOf(caption);
    }
    eng::Image* coin =
        ShellUi::Picture(world, &buy->gameObject(), "CoinIcon", "ItemImage/item_coin", {-88, -2}, {64, 64});
    // Hidden until the controller knows that the product is priced in coins.
    coin->gameObject().SetActive(false);
    card->coinPriceIcon = coin->gameObject().handle();

    // The group is centred 14 units below the card's top edge and is 80 high, so a badge stands
    // out 26 units above the card.
    eng::Object* badges = ShellUi::Node(world, root, "Badges", {-size.x / 2 + 110, top + 14}, {210, 80});
    for (int i = 0; i < ShopProductCase::kBadgeCount; ++i) {
        // All three badges lie on the same spot, since a card shows one at most.
        eng::Image* badge = ShellUi::Picture(world, badges, std::string("Badge_") + kBadges[i],
                                             std::string("Shop/badge_") + kBadges[i], {0, 0}, {210, 80});
        eng::Text* label =
            HomeUi::Figure(world, &badge->gameObject(), "Label", HomeUi::Text(kBadgeKeys[i]), {0, -4}, {190, 60}, 32);
        label->outlineWidth = 4;
        badge->gameObject().SetActive(false);
        card->saleIconObj[static_cast<size_t>(i)] = badge->gameObject().handle();
    }
    // Badge and group are both hidden here, so the controller has to show both.
    badges->SetActive(false);

    // At 300 by 132 the stamp is larger than the 250 by 116 button and covers it, price included.
    eng::Image* stamp = ShellUi::Picture(world, root, "SoldOut", "Shop/sold_out", button, {300, 132}, true);
    eng::Text* stampText =
        HomeUi::Figure(world, &stamp->gameObject(), "Label", HomeUi::Text("SHOP_SOLD_OUT"), {0, -2}, {260, 80}, 40);
    stampText->outlineWidth = 4;
    stamp->gameObject().SetActive(false);
    card->soldOutObj = stamp->gameObject().handle();
    // The template stays inactive while it is filled; ShopController::BuildCard shows the copy.
    root->SetActive(false);
    return card;
}

eng::Object* BuildCard(eng::World& world, eng::Object* parent) {
    return &CardBase(world, parent, "ShopProductCase", kCardSize, "Shop/card_frame", {-330, 0}, 200, {300, 10})
                ->gameObject();
}

eng::Object* BuildSetCard(eng::World& world, eng::Object* parent) {
    // Picture and button sit 80 units above the centre, which leaves the lower part of the card
    // free for the item strip from 58 to 198.
    ShopProductCase* card = CardBase(world, parent, "ShopProductSetCase", kSetCardSize, "Shop/card_frame_set",
                                     {-320, -80}, 230, {300, -80});
    eng::Object* root = &card->gameObject();
    eng::Image* strip = ShellUi::Framed(world, root, "Items", "Shop/item_strip", {0, 128}, {840, 140}, 40);
    card->infoRoot = strip->gameObject().handle();
    // Seven is the length of kSetItems, so change the two together. The step of 114 puts the rows
    // from -342 to 342 with the fourth at 0, and as each is 110 wide, 4 units stay between them.
    for (int i = 0; i < 7; ++i) {
        eng::Object* row = ShellUi::Node(world, &strip->gameObject(), "Item" + std::to_string(i + 1),
                                         {-342.f + static_cast<float>(i) * 114.f, 0}, {110, 130});
        auto* info = row->AddComponent<ShopProductSetInfo>();
        eng::Image* icon =
            ShellUi::Picture(world, row, "Icon", std::string("ItemImage/") + kSetItems[i], {0, -18}, {86, 86});
        icon->preserveAspect = true;
        info->itemIconImage = eng::HandleOf(icon);
        // A placeholder until CreateSetInfo writes the set's amount into each row listed in
        // itemInfo.
        eng::Text* amount = HomeUi::Figure(world, row, "Value", "x0", {0, 40}, {110, 50}, 34);
        amount->outlineWidth = 4;
        info->itemValueText = eng::HandleOf(amount);
        card->itemInfo.push_back(eng::HandleOf(info));
    }
    return root;
}

// The two coin plates: paid and free.
void BuildWallet(eng::World& world, eng::Object* parent, float y, ShopController* controller) {
    const char* keys[2] = {"SHOP_PAID", "SHOP_FREE"};
    for (int i = 0; i < 2; ++i) {
        // Plates of 420 units centred at -225 and 225 leave a gap of 30 in the middle.
        const float x = i == 0 ? -225.f : 225.f;
        eng::Image* plate = ShellUi::Framed(world, parent, i == 0 ? "PaidPlate" : "FreePlate", "UI/header_plate",
                                            {x, y}, {420, 100}, 50);
        eng::Object* p = &plate->gameObject();
        ShellUi::Picture(world, p, "Icon", "ItemImage/item_coin", {-170, -2}, {96, 96})->preserveAspect = true;
        eng::Text* caption =
            HomeUi::Figure(world, p, "Caption", HomeUi::Text(keys[i]), {-30, -2}, {180, 60}, 30, HomeUi::kGold);
        caption->outlineColor = eng::Color::Rgb(0x2b1d3a, 0.9f);
        eng::Text* value = HomeUi::Figure(world, p, i == 0 ? "PaidValue" : "FreeValue", "0", {100, -4}, {170, 80}, 46);
        // Right-aligned, so a longer number grows toward the caption and not out of the plate.
        value->align = eng::Text::Align::Right;
        (i == 0 ? controller->paidValueText : controller->freeValueText) = eng::HandleOf(value);
    }
}

// A viewport of `size` at `pos` whose content stacks the cards from the top.
void BuildList(eng::World& world, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size, ShopController* controller) {
    eng::Image* view = ShellUi::Fill(world, parent, "ScrollView", eng::Color::Clear(), pos, size, true);
    auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    // The viewport's size is only a start, as the layout fits the height to the cards. Three plain
    // cards come to 16 + 3 * 250 + 2 * 22 + 24 = 834 units.
    eng::Object* content = ShellUi::Node(world, &view->gameObject(), "Content", {0, 0}, {size.x, size.y});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = kCardGap;
    layout->paddingTop = 16;
    layout->paddingBottom = 24;
    layout->fitContentSize = true;
    scroll->content = content->handle();
    // The cards are instantiated under the same object that the ScrollRect moves. With a different
    // parent they would neither be stacked nor scroll.
    controller->scrollRoot = content->handle();
}

eng::Object* BuildShopScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "ShopScene", "Default", 0);
    auto* scene = root->AddComponent<ShopScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_street", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);
    auto* controller = root->AddComponent<ShopController>();
    scene->shopController = eng::HandleOf(controller);

    // The canvases are layered by their last number: the shop at 0, the header at 10 and the
    // dialogs at 30.
    eng::Object* screen = ShellUi::CanvasRoot(world, root, "ShopCanvas", "UI", 0);
    // The shade covers -780 to 960, so the top 180 units of the 1920 high screen stay clear of it.
    ShellUi::Fill(world, screen, "Shade", eng::Color::Rgb(0x120e2e, 0.35f), {0, 90}, {1080, 1740});
    ShellUi::Framed(world, screen, "Ribbon", "UI/button", {0, -700}, {560, 130}, 48);
    HomeUi::Figure(world, screen, "Title", HomeUi::Text("SHOP_TITLE"), {0, -706}, {520, 110}, 58)->outlineWidth = 5;
    BuildWallet(world, screen, -580, controller);
    // The list covers -470 to 770, between the coin plates, which end at -530, and the back
    // button, which starts at 790. Changing its height means checking both.
    BuildList(world, screen, {0, 150}, {1000, 1240}, controller);
    scene->backButton =
        eng::HandleOf(HomeUi::Button(world, screen, "BackButton", HomeUi::Text("SHOP_BACK"), {0, 850}, {440, 120}));

    eng::Object* top = ShellUi::CanvasRoot(world, root, "HeaderCanvas", "UI", 10);
    eng::Object* dialogs = ShellUi::CanvasRoot(world, root, "DialogCanvas", "UI", 30);
    // The header gets two canvases, its own and the higher one for dialogs, so that these open
    // above both the header and the cards.
    HomeHeader* header = BuildHomeHeader(world, top, dialogs);
    scene->homeHeader = eng::HandleOf(header);
    // The listener keeps a handle and looks the header up at each press instead of holding a bare
    // pointer.
    eng::Handle<HomeHeader> h = eng::HandleOf(header);
    if (eng::Button* life = header->lifeButton.Get())
        life->onClick.AddListener([h] {
            if (HomeHeader* hh = h.Get()) hh->OpenLifeModal();
        });
    return root;
}

eng::Object* BuildShopModal(eng::World& world, eng::Object* parent) {
    // Its own canvas over the screen's other dialogs (the game-over dialog, the life refill).
    auto* modal = ShellUi::CanvasRoot(world, parent, "ShopModal", "UI", 40)->AddComponent<ShopModal>();
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("SHOP_TITLE"), {1000, 1660}, 20);
    // The dialog has a ShopController of its own, with its own cards and coin texts, separate from
    // the one on the shop screen.
    auto* controller = d.root->AddComponent<ShopController>();
    modal->shopController = eng::HandleOf(controller);
    BuildWallet(world, d.panel, -690, controller);
    // The list spans -600 to 780 on the panel and is 940 wide, so the 900 unit cards fit with 20
    // units to spare on each side.
    BuildList(world, d.panel, {0, 90}, {940, 1380}, controller);
    modal->closeBtn = eng::HandleOf(HomeUi::CloseCross(world, d));
    d.root->SetActive(false);
    return d.root;
}

}  // namespace

// The two card names have to equal the defaults of cardTemplate and setCardTemplate in
// ShopController, which instantiates by name. Register them before a shop's Init runs, or its
// products get no cards.
void RegisterShopTemplates() {
    eng::Templates::Register("ShopScene", BuildShopScene);
    eng::Templates::Register("ShopModal", BuildShopModal);
    eng::Templates::Register("ShopProductCase", BuildCard);
    eng::Templates::Register("ShopProductSetCase", BuildSetCard);
}
