// The header's layout: a lacquered bar across the top with the lives (heart, count, timer), the
// coins (coin, count, a "+" to the shop) and the settings gear; and the life refill dialog.
#include "home/HomeUi.h"
#include "home/header/HomeHeader.h"
#include "home/header/LifeRecoveryModal.h"
#include "home/settings/SettingModal.h"

namespace {

// Centre of the bar, measured from the middle of a screen 1920 high. The bar is 176 high, so it
// spans -960 to -784 and touches the top edge.
constexpr float kBarY = -872;
constexpr eng::Vec2 kPlateSize{360, 104};

// A dark plate with an icon on its left end and a bold figure: the header's counters.
eng::Button* CounterPlate(eng::World& world, eng::Object* bar, const std::string& name, const std::string& icon,
                          float x, const std::string& figureName, eng::Text** figure) {
    eng::Image* plate = ShellUi::Framed(world, bar, name, "UI/header_plate", {x, 6}, kPlateSize, 50, true);
    eng::Object* p = &plate->gameObject();
    auto* button = p->AddComponent<eng::Button>();
    // Hangs over the plate on purpose of its numbers: centred at x -160 and 118 wide, it starts at
    // -219 while the plate starts at -180.
    ShellUi::Picture(world, p, "Icon", icon, {-kPlateSize.x / 2 + 20, -2}, {118, 118})->preserveAspect = true;
    *figure = HomeUi::Figure(world, p, figureName, "0", {30, -4}, {200, 90}, 52);
    // The click is not wired here. HomeHeader::Init adds the coin button's listener, and the life
    // button is left to the screen that carries the header.
    return button;
}

}  // namespace

// Lays out the bar and fills the header's handles; no value is read yet, so the placeholders stay
// until Init runs. Across the bar the life plate spans x -480 to -120, the coin plate -70 to 290
// and the gear 355 to 485.
HomeHeader* BuildHomeHeader(eng::World& world, eng::Object* canvas, eng::Object* dialogs) {
    eng::Object* bar =
        &ShellUi::Picture(world, canvas, "HomeHeader", "UI/header_bar", {0, kBarY}, {1080, 176}, true)->gameObject();
    auto* header = bar->AddComponent<HomeHeader>();

    eng::Text* lives = nullptr;
    eng::Button* life = CounterPlate(world, bar, "LifeButton", "ItemImage/item_life", -300, "LifeCount", &lives);
    // This plate holds two figures, so the count gives up its default place and width. It now
    // spans x -115 to -25, and the timer starts at -15.
    lives->gameObject().transform.position = {-70, -4};
    lives->gameObject().transform.size = {90, 90};
    eng::Text* timer =
        HomeUi::Figure(world, &life->gameObject(), "LifeNextTime", "--:--", {70, -2}, {170, 70}, 40, HomeUi::kGold);
    timer->outlineColor = eng::Color::Rgb(0x2b1d3a, 0.9f);
    header->lifeButton = eng::HandleOf(life);
    header->lifeCountText = eng::HandleOf(lives);
    header->lifeNextTime = eng::HandleOf(timer);

    eng::Text* coins = nullptr;
    eng::Button* coin = CounterPlate(world, bar, "CoinButton", "ItemImage/item_coin", 110, "CoinCount", &coins);
    // Widened for larger sums, yet it ends at x 120, exactly where the plus picture begins.
    coins->gameObject().transform.position = {10, -4};
    coins->gameObject().transform.size = {220, 90};
    // Only a picture on the plate: the button is the whole plate, so the plus needs no listener of
    // its own.
    ShellUi::Picture(world, &coin->gameObject(), "Plus", "UI/icon_plus", {kPlateSize.x / 2 - 28, 0}, {64, 64});
    header->coinButton = eng::HandleOf(coin);
    header->coinCountText = eng::HandleOf(coins);

    header->settingButton =
        eng::HandleOf(HomeUi::PictureButton(world, bar, "SettingButton", "UI/icon_settings", {420, 4}, {130, 130}));

    // Must be set before HomeHeader::Init, which copies this handle into the listener of the
    // settings button.
    header->settingModal = eng::HandleOf(BuildSettingModal(world, dialogs));
    header->lifeRecoveryModal = eng::HandleOf(BuildLifeRecoveryModal(world, dialogs));
    return header;
}

LifeRecoveryModal* BuildLifeRecoveryModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<LifeRecoveryModal>(world, canvas, "LifeRecoveryModal");
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("LIFE_TITLE"), {860, 900}, -20);
    eng::Object* p = d.panel;

    ShellUi::Picture(world, p, "Heart", "ItemImage/item_life", {0, -200}, {260, 260});
    // Added after the heart and centred almost on it, so the number is drawn on top of the
    // picture.
    eng::Text* count = HomeUi::Figure(world, p, "Life", "0", {0, -196}, {200, 120}, 96);
    count->outlineWidth = 6;
    modal->life = eng::HandleOf(count);
    ShellUi::Label(world, p, "NextCaption", HomeUi::Text("LIFE_NEXT"), {0, -20}, {700, 56}, 38, HomeUi::kSoftInk)
        ->bold = true;
    eng::Text* time = ShellUi::Label(world, p, "LifeTime", "--:--", {0, 50}, {400, 80}, 64, ShellUi::kInk);
    time->bold = true;
    modal->lifeTime = eng::HandleOf(time);

    eng::Button* refill =
        HomeUi::Button(world, p, "RecoveryButton", HomeUi::Text("LIFE_REFILL_BUTTON"), {0, 230}, {600, 150}, 44);
    // A child of the button, so it moves and hides with it. It spans x -275 to -185, inside the
    // button's left edge at -300.
    ShellUi::Picture(world, &refill->gameObject(), "Coin", "ItemImage/item_coin", {-230, -4}, {90, 90});
    modal->recoveryButton = eng::HandleOf(refill);

    // The notice lies over the button while it is shown.
    eng::Image* info = ShellUi::Framed(world, p, "BuyInfo", "UI/toast", {0, 120}, {720, 110}, 54);
    eng::Text* infoText = HomeUi::Figure(world, &info->gameObject(), "Label", "", {0, -2}, {660, 80}, 38);
    // The handle is to the plate, not to the text, so showing or hiding it takes the label along.
    // LifeRecoveryModal writes the text before it shows the plate.
    modal->buyInfo = info->gameObject().handle();
    modal->buyInfoText = eng::HandleOf(infoText);
    info->gameObject().SetActive(false);

    ShellUi::Label(world, p, "Hint", HomeUi::Text("LIFE_HINT"), {0, 350}, {740, 50}, 30, HomeUi::kSoftInk);
    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, d));
    // Stays inactive until LifeRecoveryModal::Open, which wires the buttons and starts the
    // refresh.
    d.root->SetActive(false);
    return modal;
}
