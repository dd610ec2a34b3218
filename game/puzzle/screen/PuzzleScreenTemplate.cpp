// The puzzle screen's template: background, the board and its frame, the HUD, the buttons and
// the dialogs' stand-ins, wired to the screen, the HUD and the engine.
#include "puzzle/screen/PuzzleScreenTemplate.h"

#include <functional>

#include "foundation/save/UserData.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"
#include "puzzle/dialogs/PuzzleStartModal.h"
#include "puzzle/screen/BossBlockUI.h"
#include "puzzle/screen/ItemBarTemplate.h"
#include "puzzle/screen/Launch.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/StageEventController.h"
#include "puzzle/screen/VictoryBar.h"
#include "ui/RectMask2D.h"

namespace {

// The board's frame: a rim around the 990-unit grid, and its shadow below it.
constexpr float kGridSize = PuzzleLayout::kBlockSize * Config::FIELD_WIDTH;
constexpr float kFrameRim = 26;
constexpr float kFrameBorder = 56;
constexpr eng::Vec2 kShadowOffset{0, 14};
// Bottom corners, clear of the board (which ends 645 below the canvas centre).
constexpr eng::Vec2 kSettingButtonPos{430, 822};
constexpr eng::Vec2 kDebugButtonPos{0, 840};
// The character stands in the bottom-left corner, its feet just past the edge.
constexpr eng::Vec2 kCharaPos{-372, 826};
constexpr eng::Vec2 kCharaSize{240, 300};
constexpr const char* kCharaPicture = "Chara/Kao/A1";

void BuildBoardFrame(eng::World& world, eng::Object* layer) {
    float outer = kGridSize + 2 * kFrameRim;
    eng::Image* shadow =
        ShellUi::Framed(world, layer, "Shadow", "UI/toast", kShadowOffset, {outer + 10, outer + 10}, kFrameBorder);
    shadow->color = eng::Color::Rgb(0x05030c, 0.55f);
    ShellUi::Framed(world, layer, "Frame", "UI/toast", {0, 0}, {outer, outer}, kFrameBorder);
    // A darker well under the cells, so the gaps between tiles read as grooves.
    ShellUi::Fill(world, layer, "Well", eng::Color::Rgb(0x16112a, 0.9f), {0, 0}, {kGridSize + 4, kGridSize + 4});
}

// The board shows its turns, gauge and shakes on the HUD; handles, so a HUD gone first is
// skipped.
void WireHud(PuzzleMain* main, PuzzleSceneUI* ui) {
    eng::Handle<PuzzleSceneUI> h = eng::HandleOf(ui);
    main->ui.setTurnText = [h](int turn, bool aori) {
        if (PuzzleSceneUI* u = h.Get()) u->SetTurnText(turn, aori);
    };
    main->ui.setStarGaugeData = [h](const StageData& row) {
        if (PuzzleSceneUI* u = h.Get()) u->SetStarGaugeData(row);
    };
    main->ui.updateStarGauge = [h](const StarGauge& gauge) {
        if (PuzzleSceneUI* u = h.Get()) u->UpdateStarGauge(gauge);
    };
    main->ui.shakeBoard = [h](BoardShakeForce force) {
        if (PuzzleSceneUI* u = h.Get()) u->ShakeBoard(force);
    };
    main->ui.showTurnWarningTint = [h] {
        if (PuzzleSceneUI* u = h.Get())
            if (eng::Object* tint = u->turnStirUpScreenObj.Get()) tint->SetActive(true);
    };
}

eng::Button* RoundButton(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                         std::function<void()> onClick) {
    eng::Image* face = ShellUi::Picture(world, parent, name, "UI/badge", pos, {150, 150}, true);
    eng::Object* o = &face->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    button->onClick.AddListener(std::move(onClick));
    o->AddComponent<ButtonPushAnimation>();
    // A pause sign: two rounded bars in the paper colour.
    for (float x : {-17.f, 17.f}) {
        ShellUi::Fill(world, o, "BarShadow", eng::Color::Rgb(0x7a2336, 0.7f), {x + 2, 4}, {22, 62});
        ShellUi::Fill(world, o, "Bar", ShellUi::kPaper, {x, 0}, {22, 62});
    }
    return button;
}

void BuildButtons(eng::World& world, eng::Object* canvas, PuzzleScene* scene, PuzzleSceneUI* ui) {
    eng::Handle<PuzzleScene> s = eng::HandleOf(scene);
    eng::Button* setting = RoundButton(world, canvas, "SettingButton", kSettingButtonPos, [s] {
        if (PuzzleScene* p = s.Get()) p->OnSettingButton();
    });
    ui->settingButton = eng::HandleOf(setting);
    // Developers only, as the home screen's debug controls.
    eng::Button* debug = ShellUi::TextButton(world, canvas, "DebugButton", Localize::GetText("DEBUG_BUTTON"),
                                             kDebugButtonPos, {240, 110}, [s] {
                                                 if (PuzzleScene* p = s.Get()) p->OnDebugButton();
                                             });
    debug->gameObject().SetActive(UserData::debugMode);
    ui->debugButton = eng::HandleOf(debug);
    eng::Image* chara = ShellUi::Picture(world, canvas, "Chara", kCharaPicture, kCharaPos, kCharaSize);
    chara->preserveAspect = true;
    // Without its picture an image would draw a plain box.
    if (!chara->sprite) chara->SetEnabled(false);
    ui->charaObj = chara->gameObject().handle();
}

eng::Object* BuildPuzzleScreen(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, SceneTemplate(SceneName::PUZZLE), "Default", 0);
    // First of the screen's components, so its step of the engine runs before the blocks move.
    auto* scene = root->AddComponent<PuzzleScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    // The stage's own picture replaces this one.
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);

    eng::Object* hellLayer = ShellUi::Node(world, root, "HellLayer", {0, 0}, {1080, 1920});
    world.CreateObject("PuzzleEffectController", root)->AddComponent<PuzzleEffectController>();

    // The board picture: frame and board move together when it shakes.
    eng::Object* boardImage = ShellUi::Node(world, root, "BoardImage", PuzzleSceneUI::kBoardRest, {1080, 1080});
    eng::Object* gridLayer = ShellUi::CanvasRoot(world, boardImage, "GridBackground", "PuzzleGridBackground", 0);
    BuildBoardFrame(world, gridLayer);
    eng::Object* boardLayer = ShellUi::CanvasRoot(world, boardImage, "BoardCanvas", "Puzzle", 0);
    PuzzleMain* main = BuildPuzzleBoard(world, boardLayer);
    // Blocks waiting above the top row, and effects, show only inside the board.
    main->gameObject().AddComponent<eng::RectMask2D>();

    eng::Object* hud = ShellUi::CanvasRoot(world, root, "HudCanvas", "UI", 0);
    auto* ui = hud->AddComponent<PuzzleSceneUI>();
    ui->boardImageRect = boardImage->handle();
    BuildHellEffect(world, hellLayer, ui);
    BuildPuzzleHud(world, hud, ui);
    BuildButtons(world, hud, scene, ui);
    BuildItemBar(world, hud, *main);
    eng::Object* front = ShellUi::CanvasRoot(world, root, "CanvasFront", "UI", 10);
    ui->CanvasFront = front->handle();
    BuildPuzzleEffects(world, ShellUi::CanvasRoot(world, root, "EffectCanvas", "UI", 20), ui);
    eng::Object* dialogs = ShellUi::CanvasRoot(world, root, "DialogCanvas", "UI", 30);
    BuildPuzzleDialogs(world, dialogs, scene, ui);
    // The real game-over dialog takes the stand-in's place.
    ui->puzzleGameOverModal = BuildPuzzleGameOverModal(world, dialogs, scene)->gameObject().handle();
    ui->puzzleClearModal = BuildPuzzleClearModal(world, dialogs, scene)->gameObject().handle();
    // The replay dialog the game-over dialog opens after a give-up; built last, so it lies on top.
    PuzzleStartModal* replay = BuildPuzzleStartModal(world, dialogs);
    if (auto* over = ui->puzzleGameOverModal->GetComponent<PuzzleGameOverModal>())
        over->puzzleStartModal = eng::HandleOf<ModalBase>(replay);
    // The home hub's settings dialog and life refill, once registered, replace the stand-in and
    // the replay's "no lives" toast; the refill lies over the replay dialog.
    if (eng::Templates::Has("SettingModal"))
        if (eng::Object* settings = world.Instantiate("SettingModal", dialogs)) ui->settingModal = settings->handle();
    // The debug window from the home screens, once registered, replaces its stand-in too.
    if (eng::Templates::Has("DebugModal"))
        if (eng::Object* debug = world.Instantiate("DebugModal", dialogs)) ui->debugModal = debug->handle();
    // The home hub's shop dialog, when registered: the game-over dialog's way to more coins.
    if (eng::Templates::Has("ShopModal"))
        if (eng::Object* shop = world.Instantiate("ShopModal", dialogs))
            if (auto* over = ui->puzzleGameOverModal->GetComponent<PuzzleGameOverModal>())
                over->shopModal = eng::HandleOf(shop->GetComponent<ModalBase>());
    if (eng::Templates::Has("LifeRecoveryModal"))
        if (eng::Object* refill = world.Instantiate("LifeRecoveryModal", dialogs))
            replay->lifeRecoveryModal = eng::HandleOf(refill->GetComponent<ModalBase>());

    scene->puzzleMain = eng::HandleOf(main);
    scene->ui = eng::HandleOf(ui);
    WireHud(main, ui);
    BuildVictoryBar(ui->victoryTransform.Get(), *main);
    RegisterBossBlockHP();
    InstallLaunch(*main, ui);
    InstallStageEvents(*scene, *main, *ui);
    return root;
}

}  // namespace

void RegisterPuzzleScene() {
    eng::Templates::Register(SceneTemplate(SceneName::PUZZLE), BuildPuzzleScreen);
    // The home screen carries a start dialog too.
    RegisterPuzzleStartModalTemplate();
}
