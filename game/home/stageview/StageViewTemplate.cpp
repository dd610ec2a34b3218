// The stage overview's template: the title plate, the list of cards in a scroll view and the
// close button; and the card: the area's picture in a frame, its level badge, its name and the
// rock that covers an area not yet reached.
#include "core/World.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "home/stageview/StageViewData.h"
#include "home/stageview/StageViewScene.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"

namespace {

constexpr eng::Vec2 kTitlePos{0, -800};
constexpr eng::Vec2 kViewPos{0, 20};
// Positions are box centres, so the view spans -710 to 750. That leaves 20 units to the title
// plate, which ends at -730, and 20 to the close button, which starts at 770.
constexpr eng::Vec2 kViewSize{980, 1460};
constexpr eng::Vec2 kClosePos{0, 840};
constexpr eng::Vec2 kCardSize{920, 400};
// Leaves 40 units of card at each side; the -6 shift makes the margins above and below 34 and 46.
constexpr eng::Vec2 kPictureSize{840, 320};
constexpr eng::Vec2 kPicturePos{0, -6};

// The card starts blank: its labels are empty and StageBG has no sprite until
// StageViewData::SetData fills them through the handles stored here.
eng::Object* BuildCard(eng::World& world, eng::Object* parent) {
    eng::Image* frame = ShellUi::Framed(world, parent, "StageViewCard", "UI/panel", {0, 0}, kCardSize, 60);
    eng::Object* card = &frame->gameObject();
    auto* data = card->AddComponent<StageViewData>();
    // A dark well under the picture, so a missing picture still reads as a window.
    ShellUi::Fill(world, card, "Well", eng::Color::Rgb(0x2b2540), kPicturePos, kPictureSize + eng::Vec2{8, 8});
    auto* bg = ShellUi::Node(world, card, "StageBG", kPicturePos, kPictureSize)->AddComponent<eng::Image>();
    bg->raycastTarget = false;
    data->stageBG = eng::HandleOf(bg);
    // Same place and size as the picture and built after it, so it covers the picture; the two
    // plates come later still and stay readable above the rock.
    eng::Image* rock = ShellUi::Picture(world, card, "RockImage", "UI/rock", kPicturePos, kPictureSize);
    data->rockImage = eng::HandleOf(rock);

    eng::Image* badge = ShellUi::Framed(world, card, "LevelPlate", "UI/toast", {-290, -120}, {280, 84}, 40);
    eng::Text* level =
        ShellUi::Label(world, &badge->gameObject(), "stageLevelText", "", {0, -2}, {250, 64}, 40, ShellUi::kPaper);
    level->bold = true;
    data->stageLevelText = eng::HandleOf(level);
    eng::Image* plate = ShellUi::Framed(world, card, "NamePlate", "UI/toast", {0, 118}, {700, 96}, 44);
    eng::Text* name =
        ShellUi::Label(world, &plate->gameObject(), "stageNameText", "", {0, -2}, {660, 76}, 46, ShellUi::kPaper);
    name->bold = true;
    name->outlineColor = eng::Color::Rgb(0x120e1e, 0.6f);
    data->stageNameText = eng::HandleOf(name);
    // Made by the list, which shows it once it has its data.
    card->SetActive(false);
    return card;
}

eng::Object* BuildStageViewScreen(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "StageViewScene", "Default", 0);
    auto* scene = root->AddComponent<StageViewScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);
    ShellUi::Fill(world, root, "Shade", eng::Color::Rgb(0x120e1e, 0.35f), {0, 0}, {1080, 1920});

    eng::Image* plate = ShellUi::Framed(world, root, "TitlePlate", "UI/toast", kTitlePos, {720, 140}, 54);
    eng::Text* title = ShellUi::Label(world, &plate->gameObject(), "Title", Localize::GetText("STAGEVIEW_TITLE"),
                                      {0, -4}, {640, 110}, 64, ShellUi::kPaper);
    title->bold = true;

    eng::Object* view = ShellUi::Node(world, root, "ViewScroller", kViewPos, kViewSize);
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    // Starts with no height; fitContentSize lets the layout grow it with the cards. Three cards
    // need 3 * 400 + 2 * 28 + 40 = 1296 units and fit the 1460 window, four need 1724 and scroll.
    eng::Object* content = ShellUi::Node(world, view, "Root", {0, 0}, {kViewSize.x, 0});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 28;
    layout->paddingTop = layout->paddingBottom = 20;
    layout->fitContentSize = true;
    scroll->content = content->handle();
    // Sits on the view, not on the content, because SetCenterItem takes its own object's height as
    // the visible window.
    auto* scroller = view->AddComponent<StageViewScroller>();
    scroller->cardTemplate = TemplateRef("StageViewCard");
    scroller->root = content->handle();
    scroller->scrollRect = eng::HandleOf(scroll);
    scene->viewScroller = eng::HandleOf(scroller);

    // The click action is empty here; StageViewScene::SceneStart adds the real one through the
    // closeButton handle.
    eng::Button* close = ShellUi::TextButton(world, root, "CloseButton", Localize::GetText("STAGEVIEW_CLOSE"),
                                             kClosePos, {460, 140}, [] {});
    close->gameObject().AddComponent<ButtonPushAnimation>();
    scene->closeButton = eng::HandleOf(close);
    return root;
}

}  // namespace

void RegisterStageViewScene() {
    // The card's name must stay equal to the one in the scroller's TemplateRef, or the list finds
    // no template to build from.
    eng::Templates::Register("StageViewScene", BuildStageViewScreen);
    eng::Templates::Register("StageViewCard", BuildCard);
}
