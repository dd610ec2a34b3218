#include "foundation/shell/PlaceholderScene.h"

#include <array>
#include <string>
#include <utility>

#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ModalBase.h"
#include "foundation/ui/ShellUi.h"

eng::Routine PlaceholderScene::SceneStart() { co_await eng::NextFrame(); }

eng::Routine PlaceholderScene::SceneEnd() { co_await eng::NextFrame(); }

void PlaceholderScene::OnTap() {
    if (!isInit || tapScene == SceneName::NONE) return;
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(tapScene, SceneName::NONE);
}

namespace {

// The frame of UI/panel, corner stars included, in pixels.
constexpr float kPanelBorder = 90;

struct ScreenInfo {
    SceneName name;
    // Localisation keys of the screen's name and of the line under it.
    const char* titleKey;
    const char* hintKey;
};

// Registered under the real screens' template names, so a later screen replaces its stand-in by
// registering again.
constexpr std::array<ScreenInfo, 8> kScreens{{
    {SceneName::TITLE, "SCREEN_TITLE", "STANDIN_HINT_TITLE"},
    {SceneName::LOGIN, "SCREEN_LOGIN", "STANDIN_HINT_LOGIN"},
    {SceneName::HOME, "SCREEN_HOME", "STANDIN_HINT_HOME"},
    {SceneName::PUZZLE, "SCREEN_PUZZLE", "STANDIN_HINT_PUZZLE"},
    {SceneName::ADV, "SCREEN_ADV", "STANDIN_HINT_ADV"},
    {SceneName::RANKING, "SCREEN_RANKING", "STANDIN_HINT_RANKING"},
    {SceneName::ALBUM, "SCREEN_ALBUM", "STANDIN_HINT_ALBUM"},
    {SceneName::SHOP, "SCREEN_SHOP", "STANDIN_HINT_SHOP"},
}};

// A screen's name as the player reads it, from the localisation table.
std::string ScreenTitle(SceneName name) {
    for (const ScreenInfo& info : kScreens)
        if (info.name == name) return Localize::GetText(info.titleKey);
    return ToString(name);
}

void GoTo(SceneName name) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(name, SceneName::NONE);
}

// The story goes on to the screen it was given; without one it returns home.
void LeaveStory() {
    SceneManager* manager = SceneManager::Instance();
    if (!manager) return;
    if (manager->nextSceneName != SceneName::NONE)
        manager->SetNextScene();
    else
        manager->SetScene(SceneName::HOME, SceneName::NONE);
}

// The start dialog of the next stage, when the layer above has named its template; it lies over
// the whole screen on a canvas of its own.
eng::Handle<ModalBase> AddStartDialog(eng::World& world, eng::Object* root) {
    const std::string& name = PlaceholderScene::homePlayDialog;
    if (name.empty() || !eng::Templates::Has(name)) return {};
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "DialogCanvas", "UI", 30);
    eng::Object* dialog = world.Instantiate(name, canvas);
    ModalBase* modal = dialog ? dialog->GetComponent<ModalBase>() : nullptr;
    return modal ? eng::HandleOf(modal) : eng::Handle<ModalBase>();
}

void AddHomeButtons(eng::World& world, eng::Object* panel, eng::Handle<ModalBase> startDialog) {
    // Until the home screen comes, PLAY opens the start dialog as its play button will.
    eng::Button* play = ShellUi::TextButton(world, panel, "GoPLAY", Localize::GetText("BUTTON_PLAY"), {0, -110},
                                            {600, 140}, [startDialog] {
                                                if (ModalBase* modal = startDialog.Get())
                                                    modal->Open();
                                                else
                                                    Loggeer::ErrorLog("HomeScene: no start dialog to open");
                                            });
    if (eng::Object* label = play->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 56;

    constexpr std::array<std::pair<SceneName, const char*>, 6> kTargets{{
        {SceneName::PUZZLE, "PUZZLE"},
        {SceneName::ADV, "ADV"},
        {SceneName::RANKING, "RANKING"},
        {SceneName::ALBUM, "ALBUM"},
        {SceneName::SHOP, "SHOP"},
        {SceneName::TITLE, "TITLE"},
    }};
    // Two columns of 340 x 110 buttons, 20 apart, below PLAY.
    for (size_t i = 0; i < kTargets.size(); ++i) {
        float x = (i % 2 == 0) ? -190.f : 190.f;
        float y = 70.f + static_cast<float>(i / 2) * 130.f;
        SceneName target = kTargets[i].first;
        ShellUi::TextButton(world, panel, std::string("Go") + kTargets[i].second, ScreenTitle(target), {x, y},
                            {340, 110}, [target] { GoTo(target); });
    }
}

eng::Object* BuildScreen(eng::World& world, eng::Object* parent, const ScreenInfo& info) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, SceneTemplate(info.name), "Default", 0);
    auto* scene = root->AddComponent<PlaceholderScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());

    // The template's own picture; the stage's background replaces it once the record is loaded.
    eng::Image* background = ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    scene->BackgroundImage = eng::HandleOf(background);

    bool home = info.name == SceneName::HOME;
    // Between the lanterns and the gate of the backgrounds; taller on the home screen, which
    // carries the buttons.
    eng::Vec2 panelSize = home ? eng::Vec2{900, 1000} : eng::Vec2{820, 400};
    eng::Vec2 panelPos = home ? eng::Vec2{0, 40} : eng::Vec2{0, -170};
    eng::Image* panel = ShellUi::Framed(world, root, "Panel", "UI/panel", panelPos, panelSize, kPanelBorder);
    eng::Object* p = &panel->gameObject();

    float titleY = home ? -370.f : -50.f;
    eng::Text* title = ShellUi::Label(world, p, "Title", ScreenTitle(info.name), {0, titleY}, {780, 170}, 120);
    title->bold = true;
    scene->label = eng::HandleOf(title);
    float hintY = home ? -250.f : 85.f;
    ShellUi::Label(world, p, "Hint", Localize::GetText(info.hintKey), {0, hintY}, {780, 80}, 48, ShellUi::kAccent);

    switch (info.name) {
        case SceneName::TITLE: scene->tapScene = SceneName::LOGIN; break;
        case SceneName::LOGIN: scene->tapScene = SceneName::HOME; break;
        case SceneName::HOME: AddHomeButtons(world, p, AddStartDialog(world, root)); break;
        case SceneName::ADV:
            ShellUi::TextButton(world, root, "Next", Localize::GetText("BUTTON_NEXT"), {0, 560}, {420, 130},
                                LeaveStory);
            break;
        default:
            ShellUi::TextButton(world, root, "GoHOME", ScreenTitle(SceneName::HOME), {0, 560}, {420, 130},
                                [] { GoTo(SceneName::HOME); });
            break;
    }
    if (scene->tapScene != SceneName::NONE) {
        eng::Handle<PlaceholderScene> self = eng::HandleOf(scene);
        ShellUi::TapArea(world, root)->onPointerDown.AddListener([self](eng::Vec2) {
            if (PlaceholderScene* s = self.Get()) s->OnTap();
        });
    }
    return root;
}

}  // namespace

void RegisterPlaceholderScenes() {
    for (const ScreenInfo& info : kScreens)
        eng::Templates::Register(SceneTemplate(info.name), [info](eng::World& world, eng::Object* parent) {
            return BuildScreen(world, parent, info);
        });
}
