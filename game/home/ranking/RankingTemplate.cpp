// The ranking screen's template: the title plate, the two tabs, a page per list with its column
// captions, and the way home. The row template lines up with the captions.
#include <string>

#include "core/World.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "home/ranking/RankingScene.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"

namespace {

constexpr float kPanelBorder = 90;
constexpr eng::Vec2 kTitlePos{0, -790};
constexpr eng::Vec2 kTabSize{420, 130};
constexpr float kTabY = -630;
// Half the tab width of 420 plus 15: tabs centred at -225 and 225 leave a gap of 30.
constexpr float kTabX = 225;
// The page sits between the tabs and the home button.
constexpr eng::Vec2 kPagePos{0, 95};
// Measured from the screen centre with y downwards, 1250 around 95 spans -530 to 720. That is 35
// below the tabs, which end at -565, and 40 above the home button, which starts at 760.
constexpr eng::Vec2 kPageSize{980, 1250};
constexpr eng::Vec2 kViewSize{860, 1000};
// Relative to the page, the view spans -440 to 560, inside the panel's half height of 625. Its x
// must stay at the page centre, since rows and captions share the column constants.
constexpr eng::Vec2 kViewPos{0, 60};
constexpr float kCaptionY = -520;
constexpr eng::Vec2 kRowSize{860, 110};
constexpr eng::Vec2 kHomePos{0, 830};
// Columns of a row and of the captions above it: rank, name, stars, stage, endings.
constexpr float kRankX = -360, kNameX = -150, kStarX = 100, kStageX = 225, kEndingX = 350;

// Captions are children of the page, not of the scroll view, so they stay in place while the rows
// scroll.
eng::Text* Caption(eng::World& world, eng::Object* parent, const std::string& name, const std::string& key, float x,
                   float width) {
    eng::Text* t =
        ShellUi::Label(world, parent, name, Localize::GetText(key), {x, kCaptionY}, {width, 60}, 32, ShellUi::kAccent);
    t->bold = true;
    return t;
}

// The row's position is left at zero because the vertical layout group of the list's content
// places it.
eng::Object* BuildRow(eng::World& world, eng::Object* parent) {
    eng::Image* frame = ShellUi::Framed(world, parent, "RankingRow", "UI/toast", {0, 0}, kRowSize, 54);
    eng::Object* o = &frame->gameObject();
    auto* row = o->AddComponent<RankingData>();
    row->frame = eng::HandleOf(frame);
    auto cell = [&](const char* name, float x, float width) {
        eng::Text* t = ShellUi::Label(world, o, name, "", {x, 0}, {width, 80}, 38, ShellUi::kPaper);
        t->bold = true;
        return eng::HandleOf(t);
    };
    // The widths keep the columns apart within the 860 of a row: rank ends at -310, the name runs
    // from -300 to 0, stars start at 45 and endings stop at 395.
    row->rankText = cell("rankText", kRankX, 100);
    row->nameText = cell("nameText", kNameX, 300);
    row->nameText->align = eng::Text::Align::Left;
    row->starText = cell("starText", kStarX, 110);
    row->stageText = cell("stageText", kStageX, 110);
    row->endingText = cell("endingText", kEndingX, 90);
    return o;
}

// One tab's page: the panel, the column captions, the hint of an empty list and the list.
eng::Object* BuildPage(eng::World& world, eng::Object* root, const std::string& name, eng::Handle<eng::Object>& list,
                       eng::Handle<eng::ScrollRect>& scroll) {
    eng::Image* panel = ShellUi::Framed(world, root, name, "UI/panel", kPagePos, kPageSize, kPanelBorder);
    eng::Object* page = &panel->gameObject();
    Caption(world, page, "RankCaption", "RANKING_RANK", kRankX, 140);
    // Same x, width and left alignment as the nameText cell, so the caption starts at -300, right
    // above the names.
    Caption(world, page, "NameCaption", "RANKING_NAME", kNameX, 300)->align = eng::Text::Align::Left;
    Caption(world, page, "StarCaption", "RANKING_STAR", kStarX, 130);
    Caption(world, page, "StageCaption", "RANKING_STAGE", kStageX, 130);
    Caption(world, page, "EndingCaption", "RANKING_ENDING", kEndingX, 130);
    // Lies at -478, between the captions, which end at -490, and the view, which starts at -440.
    ShellUi::Fill(world, page, "Rule", ShellUi::kAccent, {0, kCaptionY + 42}, {kViewSize.x, 4});
    ShellUi::Label(world, page, "EmptyHint", Localize::GetText("RANKING_EMPTY"), {0, 0}, {760, 120}, 40, ShellUi::kInk);

    eng::Object* view = ShellUi::Node(world, page, "ScrollView", kViewPos, kViewSize);
    auto* scrollRect = view->AddComponent<eng::ScrollRect>();
    // Height 0 is only a start: with fitContentSize the layout group sizes the content from its
    // rows. Eight rows need 8 * 110 + 7 * 12 = 964 and fit the view of 1000; nine need 1086 and
    // scroll.
    eng::Object* content = ShellUi::Node(world, view, "Content", {0, 0}, {kViewSize.x, 0});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 12;
    layout->fitContentSize = true;
    scrollRect->content = content->handle();
    // The caller keeps this as worldRoot or dailyRoot, the parent for rows, while the returned
    // page becomes worldTab or dailyTab, the object ChangeTab shows and hides.
    list = content->handle();
    scroll = eng::HandleOf(scrollRect);
    return page;
}

eng::Button* Tab(eng::World& world, eng::Object* root, const std::string& name, const std::string& key, float x) {
    eng::Image* face = ShellUi::Framed(world, root, name, "UI/tab", {x, kTabY}, kTabSize, 50, true);
    eng::Object* o = &face->gameObject();
    // The button must sit on the same object as the face image, because RankingScene::TintButton
    // looks for the Image there.
    auto* button = o->AddComponent<eng::Button>();
    o->AddComponent<ButtonPushAnimation>();
    eng::Text* label = ShellUi::Label(world, o, "Label", Localize::GetText(key), {0, -4}, {360, 90}, 48, ShellUi::kInk);
    label->bold = true;
    return button;
}

eng::Object* BuildRankingScreen(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "RankingScene", "Default", 0);
    auto* scene = root->AddComponent<RankingScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);

    eng::Image* plate = ShellUi::Framed(world, root, "TitlePlate", "UI/toast", kTitlePos, {720, 140}, 54);
    eng::Text* title = ShellUi::Label(world, &plate->gameObject(), "Title", Localize::GetText("RANKING_TITLE"), {0, -4},
                                      {640, 110}, 64, ShellUi::kPaper);
    title->bold = true;

    auto* controller = root->AddComponent<RankingController>();
    // The name must match the one RegisterRankingScene gives BuildRow.
    controller->rankingRow = TemplateRef("RankingRow");
    // Both pages are left active here; ChangeTab(true) in SceneStart hides the daily one.
    controller->worldTab =
        BuildPage(world, root, "WorldTab", controller->worldRoot, controller->worldScrollRect)->handle();
    controller->dailyTab =
        BuildPage(world, root, "DailyTab", controller->dailyRoot, controller->dailyScrollRect)->handle();
    scene->rankingController = eng::HandleOf(controller);

    scene->worldButton = eng::HandleOf(Tab(world, root, "WorldButton", "RANKING_WORLD", -kTabX));
    scene->dailyButton = eng::HandleOf(Tab(world, root, "DailyButton", "RANKING_DAILY", kTabX));
    // The action is empty because SceneStart adds the listener that leads home.
    eng::Button* home =
        ShellUi::TextButton(world, root, "HomeButton", Localize::GetText("RANKING_HOME"), kHomePos, {460, 140}, [] {});
    home->gameObject().AddComponent<ButtonPushAnimation>();
    scene->homeButton = eng::HandleOf(home);
    return root;
}

}  // namespace

void RegisterRankingScene() {
    eng::Templates::Register("RankingScene", BuildRankingScreen);
    eng::Templates::Register("RankingRow", BuildRow);
}
