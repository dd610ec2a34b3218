// The daily bonus layout: a window with three cards side by side and the messages; a card is a
// face (picture, name, amount) under a lacquered back that fades as the card turns.
#include "foundation/tables/Localize.h"
#include "home/HomeUi.h"
#include "home/daily/DailyBonusModal.h"
#include "ui/CanvasGroup.h"

namespace {

// Shared by the card's root, face, back and shade, so that each layer covers the one below
// exactly. Three cards take 750 of the 900 units given to the Cards node, which leaves 150 for the
// gaps.
constexpr eng::Vec2 kCardSize{250, 360};

// Children are added from back to front, so their order decides what hides what. The glow hangs on
// the card's root and not under Face, so the x-scale of the turn leaves it alone; the button sits
// on the root for the same reason.
DailyBonusCase* BuildCard(eng::World& world, eng::Object* parent) {
    eng::Object* o = ShellUi::Node(world, parent, "DailyBonusCase", {0, 0}, kCardSize);
    auto* card = o->AddComponent<DailyBonusCase>();
    // Behind the card: the glow of the picked one.
    eng::Image* glow = ShellUi::Picture(world, o, "OpenEffect", "Home/card_glow", {0, 0}, {340, 460});
    glow->gameObject().SetActive(false);
    card->openEffect = glow->gameObject().handle();

    eng::Image* faceImage = ShellUi::Picture(world, o, "Face", "Home/card_face", {0, 0}, kCardSize, true);
    eng::Object* face = &faceImage->gameObject();
    card->button = eng::HandleOf(o->AddComponent<eng::Button>());
    eng::Image* item = ShellUi::Node(world, face, "ItemImage", {0, -50}, {150, 150})->AddComponent<eng::Image>();
    // The picture must not catch the tap meant for the card beneath it.
    item->raycastTarget = false;
    item->preserveAspect = true;
    card->itemImage = eng::HandleOf(item);
    eng::Text* name = ShellUi::Label(world, face, "ItemName", "", {0, 70}, {220, 60}, 30, ShellUi::kInk);
    name->bold = true;
    card->itemName = eng::HandleOf(name);
    card->itemValue =
        eng::HandleOf(HomeUi::Figure(world, face, "ItemValue", "", {0, 130}, {220, 70}, 50, HomeUi::kGold));

    // Added after the picture, name and amount so that it hides them. Its picture is a child of
    // the CanvasGroup, so one alpha value fades the whole back.
    eng::Object* back = ShellUi::Node(world, face, "Back", {0, 0}, kCardSize);
    card->maskCanvas = eng::HandleOf(back->AddComponent<eng::CanvasGroup>());
    ShellUi::Picture(world, back, "Picture", "Home/card_back", {0, 0}, kCardSize);
    // Last child of the face, so once active it darkens everything on the card, the back included.
    eng::Image* dark = ShellUi::Fill(world, face, "FadeMask", eng::Color::Rgb(0x120e1e, 0.45f), {0, 0}, kCardSize);
    dark->gameObject().SetActive(false);
    card->fadeMaskObj = dark->gameObject().handle();
    return card;
}

}  // namespace

DailyBonusModal* BuildDailyBonusModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<DailyBonusModal>(world, canvas, "DailyBonusModal");
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("DAILY_TITLE"), {940, 1000}, -20);
    eng::Object* p = d.panel;
    modal->root = ShellUi::Node(world, p, "Cards", {0, -40}, {900, 400})->handle();
    // No card exists yet: bonusList stays empty here, and the modal makes its cards later by
    // calling this builder with root as the parent.
    modal->cardTemplate = BuildCard;
    // Shares its place with the cards: they span y -240 to 160 and the message -160 to 40, so only
    // one of the two can be shown at a time.
    eng::Text* message =
        ShellUi::Label(world, p, "Message", HomeUi::Text("DAILY_MESSAGE"), {0, -60}, {760, 200}, 42, ShellUi::kInk);
    message->bold = true;
    modal->message = eng::HandleOf(message);
    eng::Text* tomorrow = ShellUi::Label(world, p, "MessageTomorrow", HomeUi::Text("DAILY_TOMORROW"), {0, 220},
                                         {760, 60}, 38, ShellUi::kAccent);
    tomorrow->bold = true;
    modal->messageTomorrow = eng::HandleOf(tomorrow);
    modal->getButton =
        eng::HandleOf(HomeUi::Button(world, p, "GetButton", Localize::GetText("HOME_CLOSE"), {0, 360}, {440, 130}));
    d.root->SetActive(false);
    return modal;
}
