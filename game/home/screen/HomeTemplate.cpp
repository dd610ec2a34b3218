// The home screen's layout, top to bottom: the header; the daily bonus and the endings; the map
// page (its picture, the end stage's picture in a frame, 20 numbered dots on the path, the two
// area names); the left box, the play button and the star box; the ways to the shop, album and
// ranking. The dialogs lie above on a canvas of their own.
#include <array>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Localize.h"
#include "home/HomeUi.h"
#include "home/daily/DailyBonusModal.h"
#include "home/header/HomeHeader.h"
#include "home/header/LifeRecoveryModal.h"
#include "home/rewards/RewardBoxes.h"
#include "home/screen/HomeLevelUnlock.h"
#include "home/screen/HomeMap.h"
#include "home/screen/HomeScene.h"
#include "home/screen/HomeSceneUI.h"
#include "home/screen/ReviewModal.h"
#include "home/settings/BegginingModal.h"
#include "home/settings/LoginInputName.h"
#include "home/settings/SettingModal.h"
#include "puzzle/dialogs/PuzzleStartModal.h"
#include "ui/InputField.h"
#include "ui/Toggle.h"

namespace {

// The path of a map page, first stage at the bottom left, winding up to the last under the end
// picture. The map pictures (tools/content/art/home.py) draw their path through these points.
constexpr std::array<eng::Vec2, 20> kDots{{
    {-330, 350},  {-110, 380},  {110, 350},   {330, 300},    // row 1, left to right
    {300, 170},   {90, 200},    {-120, 170},  {-330, 140},   // row 2, back
    {-320, 10},   {-100, -10},  {120, 20},    {330, -10},    // row 3
    {300, -150},  {90, -130},   {-120, -160}, {-330, -140},  // row 4
    {-300, -290}, {-100, -320}, {110, -300},  {290, -330},   // row 5, to the end picture
}};
// The points here are in canvas coordinates, with y growing downwards. The map's parts are
// children of a node at this centre, so BuildMap subtracts it: the first dot, {-330, 350}, goes to
// {-330, 410} within the map.
constexpr eng::Vec2 kMapCentre{0, -60};
constexpr eng::Vec2 kMapSize{1080, 1320};
// Also in canvas coordinates. The glow, picture, frame and name plate of the end stage are all
// placed from this point, so moving it moves the four together.
constexpr eng::Vec2 kEndPicture{0, -560};

// Builds a framed plate with an empty text on it and returns the text, since that is what callers
// fill later. The text box is 40 narrower and 16 lower than the plate, which keeps the words off
// the frame: a {540, 80} plate gives a {500, 64} box.
eng::Text* Plate(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                 int fontSize) {
    eng::Image* plate = ShellUi::Framed(world, parent, name, "UI/toast", pos, size, 50);
    return HomeUi::Figure(world, &plate->gameObject(), "Label", "", {0, -2}, {size.x - 40, size.y - 16}, fontSize);
}

// Builds the map page under one node and hands its parts to the HomeMap component. Later children
// draw over earlier ones, so the order of the calls is also the layering: page, glow, end picture,
// frame, plate, dots.
void BuildMap(eng::World& world, eng::Object* canvas, HomeSceneUI* ui) {
    eng::Object* area = ShellUi::Node(world, canvas, "HomeMap", kMapCentre, kMapSize);
    auto* map = area->AddComponent<HomeMap>();
    map->pageImage = eng::HandleOf(ShellUi::Picture(world, area, "Page", "Map/map_01", {0, 0}, kMapSize));

    // Turns the end point into the map node's coordinates: {0, -560} less {0, -60} is {0, -500}.
    const eng::Vec2 end = kEndPicture - kMapCentre;
    eng::Image* glow = ShellUi::Picture(world, area, "EndMapEffect", "Home/map_end_glow", end, {420, 470});
    map->endMapEffect = eng::HandleOf(glow);
    // A bare image without a sprite, unlike the pictures around it. The handle kept in endMapImage
    // lets the sprite be set once the map to show is known.
    eng::Image* picture =
        ShellUi::Node(world, area, "EndMapImage", end + eng::Vec2{0, -6}, {250, 300})->AddComponent<eng::Image>();
    // The image is there to be looked at and must not catch taps.
    picture->raycastTarget = false;
    map->endMapImage = eng::HandleOf(picture);
    ShellUi::Picture(world, area, "EndMapFrame", "Home/map_end_frame", end, {320, 380});
    eng::Text* endName = Plate(world, area, "EndMapName", end + eng::Vec2{0, 205}, {540, 80}, 32);
    map->endMapName = eng::HandleOf(endName);

    // The order is part of the meaning: index 0 is the open dot and index 1 the cleared one.
    map->dotSpr = {eng::LoadSprite("Home/dot_open"), eng::LoadSprite("Home/dot_clear")};
    for (size_t i = 0; i < kDots.size(); ++i) {
        // Object names count from 1 and the vectors from 0. For i = 4 this makes "Dot5" at {300,
        // 170} less the centre, which is {300, 230}, the start of row 2.
        eng::Image* dot = ShellUi::Picture(world, area, "Dot" + std::to_string(i + 1), "Home/dot_open",
                                           kDots[i] - kMapCentre, {96, 96});
        // Image and label are pushed in the same pass, so one index finds both parts of a dot. A
        // dot added to only one vector would shift the numbers against the pictures.
        map->dotImage.push_back(eng::HandleOf(dot));
        map->dotLabel.push_back(
            eng::HandleOf(HomeUi::Figure(world, &dot->gameObject(), "Number", "", {0, -2}, {90, 60}, 30)));
    }
    // Lands at {-230, 530} within the map, 120 below the first dot, so the starting area's name
    // stands by the beginning of the path.
    eng::Text* startName = Plate(world, area, "StartMapName", eng::Vec2{-230, 470} - kMapCentre, {500, 80}, 32);
    map->startMapName = eng::HandleOf(startName);
    ui->homeMap = eng::HandleOf(map);
}

// A box button with its picture, its claim mark and a label under it.
eng::Button* BoxButton(eng::World& world, eng::Object* canvas, const std::string& name, const std::string& picture,
                       eng::Vec2 pos, eng::Object** claim) {
    eng::Button* b = HomeUi::PictureButton(world, canvas, name, picture, pos, {230, 230});
    // With y growing downwards this is the upper right corner. The mark reaches 80 + 45 = 125 from
    // the centre and the button 115, so the mark overhangs the edge by 10.
    eng::Image* mark = ShellUi::Picture(world, &b->gameObject(), "ClaimObj", "Home/claim_mark", {80, -80}, {90, 90});
    *claim = &mark->gameObject();
    return b;
}

// Builds the lower part of the screen: the bar, the two reward boxes with the play button between
// them, then the row of links. The bar comes first because later siblings draw over it.
void BuildBottom(eng::World& world, eng::Object* canvas, HomeSceneUI* ui) {
    // The ground the buttons stand on.
    ShellUi::Picture(world, canvas, "BottomBar", "Home/bottom_bar", {0, 770}, {1080, 380});

    eng::Object* claim = nullptr;
    // BoxButton writes the mark's object through the last argument, so claim is set when the call
    // returns.
    eng::Button* left = BoxButton(world, canvas, "LeftRewardButton", "Home/box_left_wait", {-370, 620}, &claim);
    ui->leftReward.button = eng::HandleOf(left);
    ui->leftReward.claimObj = claim->handle();
    ui->leftReward.nextLevel = eng::HandleOf(Plate(world, &left->gameObject(), "NextLevel", {0, 120}, {250, 64}, 30));

    // Reuses claim and overwrites it, which is why the left box's mark had to be stored in its
    // handle before this call.
    eng::Button* right = BoxButton(world, canvas, "RightRewardButton", "Home/box_right_wait", {370, 620}, &claim);
    ui->rightReward.button = eng::HandleOf(right);
    ui->rightReward.claimObj = claim->handle();
    // The back is kept as an object because the fill and the count hang under it. All of them are
    // children of the button and move with it.
    eng::Object* gauge =
        ShellUi::Picture(world, &right->gameObject(), "StarGaugeBack", "Home/star_gauge_back", {0, 120}, {250, 64})
            ->gameObject()
            .handle()
            .Get();
    // The fill has the same size as its back and is built before the count, so the figures stay
    // readable on top of it.
    eng::Image* fill = ShellUi::Picture(world, gauge, "StarGauge", "Home/star_gauge_fill", {0, 0}, {250, 64});
    // Starts empty, in step with the "0 / 20" text built below.
    fill->fillAmount = 0;
    ui->rightReward.starGauge = eng::HandleOf(fill);
    ui->rightReward.starCount =
        eng::HandleOf(HomeUi::Figure(world, gauge, "StarCount", "0 / 20", {0, -2}, {240, 60}, 32));

    eng::Button* play = HomeUi::PictureButton(world, canvas, "StartButton", "Home/button_play", {0, 600}, {430, 230});
    eng::Text* level = HomeUi::Figure(world, &play->gameObject(), "StageLevel", "LEVEL 1", {0, -4}, {380, 110}, 62);
    level->outlineWidth = 6;
    ui->puzzleStart.button = eng::HandleOf(play);
    ui->puzzleStart.stageLevel = eng::HandleOf(level);

    // One row of the link table. The pointer to member names the HomeSceneUI field that receives
    // the button, so the loop can treat the rows alike; a new link needs a row here and a field
    // there.
    struct Nav {
        const char* name;
        const char* picture;
        const char* key;
        float x;
        eng::Handle<eng::Button> HomeSceneUI::*field;
    };
    for (const Nav& n : {Nav{"ShopButton", "Home/icon_shop", "HOME_SHOP", -330, &HomeSceneUI::shopButton},
                         Nav{"AlbumButton", "Home/icon_album", "HOME_ALBUM", 0, &HomeSceneUI::albumButton},
                         Nav{"RankingButton", "Home/icon_ranking", "HOME_RANKING", 330, &HomeSceneUI::rankingButton}}) {
        // x marks the column, not the icon. For the shop, x = -330 puts the icon at -400 and the
        // centre of its 210 wide label at -400 + 165 = -235, so the label's box starts at -340.
        eng::Button* b = HomeUi::PictureButton(world, canvas, n.name, n.picture, {n.x - 70, 840}, {130, 130});
        // Aligned left so that captions of different lengths begin at the same distance from their
        // icons.
        HomeUi::Figure(world, &b->gameObject(), "Label", HomeUi::Text(n.key), {165, 0}, {210, 60}, 36)->align =
            eng::Text::Align::Left;
        ui->*n.field = eng::HandleOf(b);
    }
}

// Builds the daily button with its time plate, the endings counter and the debug controls. It
// stores handles and leaves the current values to code that fills them later.
void BuildTop(eng::World& world, eng::Object* canvas, HomeSceneUI* ui) {
    eng::Button* daily =
        HomeUi::PictureButton(world, canvas, "DailyButton", "Home/daily_button", {-400, -660}, {180, 180});
    ui->daily.button = eng::HandleOf(daily);
    ui->daily.nextTime = eng::HandleOf(Plate(world, &daily->gameObject(), "NextTime", {0, 110}, {230, 62}, 30));

    eng::Image* ending = ShellUi::Framed(world, canvas, "EndingInfo", "UI/toast", {380, -700}, {260, 90}, 50);
    ShellUi::Picture(world, &ending->gameObject(), "Icon", "Home/ending_icon", {-90, -2}, {80, 80});
    // The count and icon are children of the framed plate, so endingInfoObj below is enough to
    // show or hide the whole counter.
    ui->endingCountText =
        eng::HandleOf(HomeUi::Figure(world, &ending->gameObject(), "EndingCount", "0", {30, -2}, {150, 70}, 40));
    ui->endingInfoObj = ending->gameObject().handle();

    // The developer's controls, shown only in a debug run.
    eng::Object* debug = ShellUi::Node(world, canvas, "Debug", {380, -590}, {300, 80});
    eng::Image* fieldBack =
        ShellUi::Fill(world, debug, "InputField", eng::Color::Rgb(0xfffdf8), {-80, 0}, {140, 70}, true);
    // The component sits on the background's object, while the typed text is a separate child that
    // must be linked through textComponent.
    auto* field = fieldBack->gameObject().AddComponent<eng::InputField>();
    eng::Text* fieldText = ShellUi::Label(world, &fieldBack->gameObject(), "Text", "", {0, 0}, {120, 60}, 34);
    field->textComponent = eng::HandleOf(fieldText);
    field->characterLimit = 5;
    ui->debug.inputField = eng::HandleOf(field);
    eng::Image* toggleBack = ShellUi::Fill(world, debug, "Toggle", eng::Color::Rgb(0xfffdf8), {20, 0}, {60, 60}, true);
    auto* toggle = toggleBack->gameObject().AddComponent<eng::Toggle>();
    eng::Image* tick =
        ShellUi::Picture(world, &toggleBack->gameObject(), "Checkmark", "Home/check_mark", {0, -4}, {64, 64});
    toggle->checkmark = tick->gameObject().handle();
    ui->debug.toggle = eng::HandleOf(toggle);
    ui->debug.button = eng::HandleOf(
        HomeUi::Button(world, debug, "DebugButton", Localize::GetText("DEBUG_BUTTON"), {120, 0}, {130, 70}, 28));
}

// Builds the unlock panel with its component on the root, above both the dim and the panel, so
// switching the root off hides everything at once. The stage texts and picture start empty.
HomeLevelUnlock* BuildLevelUnlock(eng::World& world, eng::Object* canvas) {
    eng::Object* root = ShellUi::Node(world, canvas, "LevelUnlock", {0, 0}, {1080, 1920});
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    auto* panel = root->AddComponent<HomeLevelUnlock>();
    eng::Image* frame = ShellUi::Framed(world, root, "Panel", "UI/panel", {0, -40}, {860, 1240}, 90, true);
    eng::Object* p = &frame->gameObject();
    eng::Text* lead =
        HomeUi::Figure(world, p, "Lead", HomeUi::Text("UNLOCK_LEAD"), {0, -520}, {760, 90}, 52, HomeUi::kGold);
    lead->outlineWidth = 5;
    eng::Image* picture = ShellUi::Node(world, p, "Background", {0, -90}, {560, 700})->AddComponent<eng::Image>();
    picture->raycastTarget = false;
    panel->background = eng::HandleOf(picture);
    // Drawn after the picture and around the same centre. At {680, 810} over {560, 700} it extends
    // 60 past the sides and 55 past the top and bottom.
    ShellUi::Picture(world, p, "Frame", "Home/map_end_frame", {0, -90}, {680, 810});
    panel->stageLevel = eng::HandleOf(HomeUi::Figure(world, p, "StageLevel", "", {0, 360}, {600, 90}, 60));
    eng::Text* name = ShellUi::Label(world, p, "StageName", "", {0, 440}, {700, 70}, 44, ShellUi::kAccent);
    name->bold = true;
    panel->stageName = eng::HandleOf(name);
    panel->close =
        eng::HandleOf(HomeUi::Button(world, p, "Close", Localize::GetText("HOME_CLOSE"), {0, 545}, {400, 120}));
    // Starts hidden, so building the home screen does not cover it with the dim.
    root->SetActive(false);
    return panel;
}

}  // namespace

// Stands outside the unnamed namespace because ReviewModal.h declares it. The button handles must
// be filled before the first Open, which attaches the listeners and skips an empty handle.
ReviewModal* BuildReviewModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<ReviewModal>(world, canvas, "ReviewModal");
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("REVIEW_TITLE"), {860, 1000}, -20);
    ShellUi::Picture(world, d.panel, "Kao", "Chara/Kao/A7", {0, -170}, {330, 412})->preserveAspect = true;
    eng::Text* lead =
        ShellUi::Label(world, d.panel, "Message", HomeUi::Text("REVIEW_MESSAGE"), {0, 140}, {740, 150}, 38);
    lead->bold = true;
    modal->reviewButton = eng::HandleOf(
        HomeUi::Button(world, d.panel, "ReviewButton", HomeUi::Text("REVIEW_BUTTON"), {0, 320}, {520, 140}));
    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, d));
    d.root->SetActive(false);
    return modal;
}

namespace {

// Builds the whole screen and links its parts. The order matters in places: the HomeSceneUI
// component exists before the Build functions write to it, and the header is built before the
// links that read its life dialog and life button.
eng::Object* BuildHomeScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "HomeScene", "Default", 0);
    auto* scene = root->AddComponent<HomeScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);
    auto* ui = root->AddComponent<HomeSceneUI>();
    scene->homeUI = eng::HandleOf(ui);

    // The screen, header and dialogs get canvases of order 0, 10 and 30, so the header lies over
    // the map and the dialogs over both.
    eng::Object* screen = ShellUi::CanvasRoot(world, root, "HomeCanvas", "UI", 0);
    BuildMap(world, screen, ui);
    BuildTop(world, screen, ui);
    BuildBottom(world, screen, ui);
    // The stars of a clear, shown while the box counts them.
    for (int n = 1; n <= 3; ++n) {
        // The three pictures share one place and size, so they are meant to be shown one at a
        // time. "StageClear1" becomes element 0.
        eng::Image* stars = ShellUi::Picture(world, screen, "StageClear" + std::to_string(n),
                                             "Home/stage_clear_" + std::to_string(n), {0, 200}, {720, 360});
        stars->gameObject().SetActive(false);
        ui->stageClearObj.push_back(stars->gameObject().handle());
    }

    eng::Object* top = ShellUi::CanvasRoot(world, root, "HeaderCanvas", "UI", 10);
    eng::Object* dialogs = ShellUi::CanvasRoot(world, root, "DialogCanvas", "UI", 30);
    ui->leftReward.modal = eng::HandleOf(BuildLeftRewardBoxModal(world, dialogs));
    ui->rightReward.modal = eng::HandleOf(BuildRightRewardBoxModal(world, dialogs));
    // This dialog gets a handle back to the scene and has no field of its own in HomeSceneUI.
    BuildHellRewardModal(world, dialogs)->scene = eng::HandleOf(scene);
    ui->daily.modal = eng::HandleOf(BuildDailyBonusModal(world, dialogs));
    // Kept as a pointer because its life dialog can be linked only after the header has been
    // built.
    PuzzleStartModal* start = BuildPuzzleStartModal(world, dialogs);
    ui->puzzleStart.modal = eng::HandleOf(start);
    ui->reviewModal = eng::HandleOf(BuildReviewModal(world, dialogs));
    ui->levelUnlock = eng::HandleOf(BuildLevelUnlock(world, dialogs));
    // Last, so the header's dialogs (settings, life refill) lie over the start dialog.
    HomeHeader* header = BuildHomeHeader(world, top, dialogs);
    ui->homeHeader = eng::HandleOf(header);
    // The start dialog shares the header's refill dialog instead of building a second one. It
    // takes it as a ModalBase, hence the explicit type.
    start->lifeRecoveryModal = eng::HandleOf<ModalBase>(header->lifeRecoveryModal.Get());
    // The debug window, once registered, over every other dialog; its button shows in a debug run.
    if (eng::Templates::Has("DebugModal"))
        if (eng::Object* debug = world.Instantiate("DebugModal", dialogs))
            ui->debug.modal = eng::HandleOf(debug->GetComponent<ModalBase>());
    // The listener captures a handle, not the pointer, so a tap after the header is gone finds
    // nothing and does nothing.
    eng::Handle<HomeHeader> h = eng::HandleOf(header);
    if (eng::Button* life = header->lifeButton.Get())
        life->onClick.AddListener([h] {
            if (HomeHeader* hh = h.Get()) hh->OpenLifeModal();
        });
    return root;
}

// Adapts a builder that returns a dialog component to the registry, which wants the object that
// holds it. The builder is copied into the lambda and runs at each instantiation; its result is
// dereferenced, so it must not return null.
template <typename Build>
void RegisterDialog(const char* name, Build build) {
    eng::Templates::Register(name, [build](eng::World& world, eng::Object* parent) -> eng::Object* {
        return &build(world, parent)->gameObject();
    });
}

}  // namespace

// Registers templates by name and builds nothing yet, so it has to run before any of these names
// is instantiated.
void RegisterHomeScene() {
    eng::Templates::Register("HomeScene", BuildHomeScene);
    RegisterDialog("SettingModal", BuildSettingModal);
    // On the puzzle screen the refill sends a player short of coins to the screen's shop dialog,
    // when one was built before it under the same canvas.
    eng::Templates::Register("LifeRecoveryModal", [](eng::World& world, eng::Object* parent) -> eng::Object* {
        LifeRecoveryModal* modal = BuildLifeRecoveryModal(world, parent);
        // The search happens once, while the refill is being built, so a shop dialog added later
        // is not linked. With no parent or no shop, shopModal keeps its initial value.
        if (eng::Object* shop = parent ? parent->Find("ShopModal") : nullptr)
            modal->shopModal = eng::HandleOf(shop->GetComponent<ModalBase>());
        return &modal->gameObject();
    });
    RegisterDialog("BegginingModal", BuildBegginingModal);
    RegisterDialog("LoginInputName", BuildLoginInputName);
}
