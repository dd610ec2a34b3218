// The puzzle screen's stage events: the characters and their talk window beside the board, the
// gimmick layer over everything but the dialogs, and the hooks that reach them.
#include "core/World.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleGimmickController.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/StageEventController.h"

namespace {

// The HUD's character place (bottom left, under the board) shows the character; the window
// fills the space from it to the pause button.
constexpr eng::Vec2 kWindowOffset{420, -12};
constexpr eng::Vec2 kWindowSize{596, 256};
constexpr float kWindowBorder = 60;
// Inside the frame: below the top corner flowers, nearly to the frame's sides (a line of 18
// Japanese characters fits).
constexpr eng::Vec2 kTextOffset{0, 16};
constexpr eng::Vec2 kTextSize{522, 184};
constexpr int kTextFont = 28;
// Above the effects, under the dialogs.
constexpr int kGimmickCanvasOrder = 25;

void BuildTalkWindow(eng::World& world, eng::Object* place, StageEventController* events) {
    eng::Object* window = ShellUi::Node(world, place, "TalkWindow", kWindowOffset, kWindowSize);
    ShellUi::Framed(world, window, "Shadow", "UI/toast", {0, 10}, kWindowSize + eng::Vec2{8, 8}, 56)->color =
        eng::Color::Rgb(0x05030c, 0.45f);
    ShellUi::Framed(world, window, "Panel", "UI/panel", {0, 0}, kWindowSize, kWindowBorder);
    eng::Text* text = ShellUi::Label(world, window, "TalkText", "", kTextOffset, kTextSize, kTextFont, ShellUi::kInk);
    text->align = eng::Text::Align::Left;
    text->valign = eng::Text::VAlign::Top;
    events->talkText = eng::HandleOf(text);
    events->talkWindow = window->handle();
    window->SetActive(false);
}

}  // namespace

void InstallStageEvents(PuzzleScene& scene, PuzzleMain& main, PuzzleSceneUI& ui) {
    eng::World& world = scene.world();
    eng::Object* screen = &scene.gameObject();

    eng::Object* layer = ShellUi::CanvasRoot(world, screen, "GimmickCanvas", "UI", kGimmickCanvasOrder);
    auto* gimmicks = world.CreateObject("PuzzleGimmickController", screen)->AddComponent<PuzzleGimmickController>();
    gimmicks->root = layer->handle();

    eng::Object* place = ui.charaObj.Get();
    if (!place) place = ShellUi::Node(world, ui.CanvasFront.Get(), "Chara", {-330, 800}, {300, 300});
    // The place's own picture stands in until the characters come; they take over now.
    if (eng::Image* standIn = place->GetComponent<eng::Image>()) standIn->SetEnabled(false);
    eng::Object* charaRoot = ShellUi::Node(world, place, "Characters", {0, 0}, {0, 0});
    auto* events = place->AddComponent<StageEventController>();
    events->root = charaRoot->handle();
    BuildTalkWindow(world, place, events);

    eng::Handle<StageEventController> e = eng::HandleOf(events);
    main.stageEventController.setData = [e](int stageID) {
        if (StageEventController* c = e.Get()) c->SetData(stageID);
    };
    main.stageEventController.checkTrigger = [e](int turnsLeft) {
        if (StageEventController* c = e.Get()) c->CheckTrigger(turnsLeft);
    };
    eng::Handle<PuzzleGimmickController> g = eng::HandleOf(gimmicks);
    scene.hooks.loadGimmickObject = [g]() -> eng::Routine {
        PuzzleGimmickController* c = g.Get();
        return c ? c->LoadGimmickObject() : eng::Routine();
    };
    scene.hooks.applyGimmick = [g](const std::string& name) {
        if (PuzzleGimmickController* c = g.Get()) c->ApplyGimmick(name);
    };
}
