/*
 * Builds the object tree of the game's shell in code and hands the finished parts to the
 * SceneManager component on its root. BuildSceneManager makes the root, camera and screen root,
 * takes in the shared dialog and toast if their templates exist, then lets one function for each
 * overlay add its canvas. Those functions return nothing: each stores handles in the manager's
 * public fields, which is how the manager later reaches the objects. Every overlay starts out
 * hidden, so showing one is left to whoever holds its handle.
 */
#include "foundation/shell/ShellTemplates.h"

#include <string>

#include "core/World.h"
#include "foundation/shell/NowLoading.h"
#include "foundation/shell/PlaceholderScene.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/StandbyScreen.h"
#include "foundation/ui/ConfirmModal.h"
#include "foundation/ui/PopupText.h"
#include "foundation/ui/ShellUi.h"
#include "foundation/ui/StaticAspect.h"
#include "render/Camera.h"
#include "ui/CanvasGroup.h"

namespace {

// In the Overlay layer, above the screens and the shared dialog: the cover, the loading label,
// the standby overlay and, topmost, the no-network overlay.
constexpr int kCoverOrder = 100;
constexpr int kLoadingOrder = 110;
constexpr int kStandbyOrder = 120;
constexpr int kNetworkOrder = 130;
constexpr int kCoverCount = 3;
// The frame of UI/panel, corner stars included, in pixels.
constexpr float kPanelBorder = 90;

// The cover is hidden twice over: the group that holds the pictures has alpha 0, and each picture
// is inactive. To show it, one picture must be activated and the group's alpha raised. The group
// covers all pictures, so one fade serves whichever is active.
void BuildCover(eng::World& world, eng::Object* root, SceneManager* manager) {
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "FadeCanvas", "Overlay", kCoverOrder);
    auto* group = canvas->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    manager->fadeCanvas = eng::HandleOf(group);
    for (int i = 1; i <= kCoverCount; ++i) {
        // Names run from cover_01 to cover_03, and fadeObject[0] is cover_01. The fixed zero suits
        // up to nine pictures; a tenth would be looked up as cover_010.
        std::string n = "cover_0" + std::to_string(i);
        // Full screen and a raycast target, so no tap reaches a screen that is being changed.
        eng::Image* cover = ShellUi::Picture(world, canvas, n, "Cover/" + n, {0, 0}, {1080, 1920}, true);
        cover->gameObject().SetActive(false);
        manager->fadeObject.push_back(cover->gameObject().handle());
    }
}

void BuildLoading(eng::World& world, eng::Object* root, SceneManager* manager) {
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "NowLoading", "Overlay", kLoadingOrder);
    canvas->SetActive(false);
    // Bottom right, 40 in from the edges; left-aligned so the dots do not push the words.
    eng::Image* plate = ShellUi::Framed(world, canvas, "Plate", "UI/toast", {250, 855}, {500, 110}, 54);
    eng::Object* p = &plate->gameObject();
    ShellUi::Picture(world, p, "Icon", "UI/loading_icon", {-180, 0}, {84, 84});
    eng::Text* text = ShellUi::LayoutText(
        ShellUi::Label(world, p, "Label", "", {60, -2}, {360, 80}, 44, ShellUi::kPaper), "NOW_LOADING");
    text->align = eng::Text::Align::Left;
    text->bold = true;
    auto* loading = canvas->AddComponent<NowLoading>();
    loading->nowLoadingText = eng::HandleOf(text);
    // The handle is to the canvas object, not to the label component, so switching it takes plate,
    // icon and text together. The title screen switches this same object for its own opening.
    manager->NowLoadingObj = canvas->handle();
}

void BuildStandby(eng::World& world, eng::Object* root, SceneManager* manager) {
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "StandbyScreen", "Overlay", kStandbyOrder);
    // The dim takes every tap while a backend wait runs.
    ShellUi::Fill(world, canvas, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Image* panel = ShellUi::Framed(world, canvas, "Panel", "UI/panel", {0, 0}, {620, 220}, kPanelBorder);
    ShellUi::Picture(world, &panel->gameObject(), "Icon", "UI/loading_icon", {-200, 0}, {120, 120});
    eng::Text* text = ShellUi::LayoutText(
        ShellUi::Label(world, &panel->gameObject(), "Label", "", {70, 0}, {380, 80}, 44), "NOW_LOADING");
    text->align = eng::Text::Align::Left;
    text->bold = true;
    // This label is separate from the one BuildLoading makes, so the standby overlay can show
    // while the loading label is off, and the other way round.
    canvas->AddComponent<NowLoading>()->nowLoadingText = eng::HandleOf(text);
    auto* marker = canvas->AddComponent<StandbyScreen>();
    canvas->SetActive(false);
    manager->standbyScreen = eng::HandleOf(marker);
}

void BuildNoNetwork(eng::World& world, eng::Object* root, SceneManager* manager) {
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "NetworkScreen", "Overlay", kNetworkOrder);
    ShellUi::Fill(world, canvas, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Image* panel = ShellUi::Framed(world, canvas, "Panel", "UI/panel", {0, 0}, {820, 560}, kPanelBorder);
    eng::Object* p = &panel->gameObject();
    // Positions are centres measured from the panel's middle, with y growing downward. The panel
    // reaches 280 either way: the icon covers -220 to -20, the title 15 to 105 and the message 110
    // to 230, so a taller title box would run into the message.
    ShellUi::Picture(world, p, "Icon", "UI/no_network", {0, -120}, {200, 200});
    // Built before the player's language is known: both texts switch when the overlay first shows.
    eng::Text* title =
        ShellUi::LayoutText(ShellUi::Label(world, p, "Title", "", {0, 60}, {720, 90}, 56), "NETWORK_TITLE");
    title->bold = true;
    ShellUi::LayoutText(ShellUi::Label(world, p, "Label", "", {0, 170}, {720, 120}, 36, ShellUi::kAccent),
                        "NETWORK_MESSAGE");
    auto* marker = canvas->AddComponent<StandbyScreen>();
    canvas->SetActive(false);
    manager->netWarkConnecting = eng::HandleOf(marker);
}

eng::Object* BuildSceneManager(eng::World& world, eng::Object* parent) {
    // The root sits at the middle of the canvas, so a child placed at {0, 0} is centred on the
    // screen.
    eng::Object* root = ShellUi::Node(world, parent, "SceneManager", {eng::kCanvasWidth / 2, eng::kCanvasHeight / 2},
                                      {eng::kCanvasWidth, eng::kCanvasHeight});
    auto* manager = root->AddComponent<SceneManager>();

    eng::Object* cameraObj = ShellUi::Node(world, root, "Main Camera", {0, 0}, {});
    cameraObj->SetTag("MainCamera");
    manager->MainCamera = eng::HandleOf(cameraObj->AddComponent<eng::Camera>());
    cameraObj->AddComponent<StaticAspect>();

    manager->sceneRoot = ShellUi::Node(world, root, "SceneRoot", {0, 0}, {1080, 1920})->handle();

    // The dialog is optional, but the choice is made only once, here: a template registered after
    // the manager is built is not picked up, and confirmModal stays empty. The same holds for the
    // toast below.
    if (eng::Templates::Has("ConfirmModal")) {
        if (eng::Object* modal = world.Instantiate("ConfirmModal", root))
            manager->confirmModal = eng::HandleOf(modal->GetComponent<ConfirmModal>());
    }

    if (eng::Templates::Has("PopupText")) {
        // The toast connects itself to the manager, so no handle to it is kept here.
        if (eng::Object* toast = world.Instantiate("PopupText", root))
            if (auto* popup = toast->GetComponent<PopupText>()) popup->ConnectTo(*manager);
    }

    BuildCover(world, root, manager);
    BuildLoading(world, root, manager);
    BuildStandby(world, root, manager);
    BuildNoNetwork(world, root, manager);
    return root;
}

}  // namespace

void RegisterShellTemplates() {
    eng::Templates::Register("SceneManager", BuildSceneManager);
    RegisterPlaceholderScenes();
}
