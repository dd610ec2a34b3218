#include "foundation/shell/PlaceholderScene.h"

#include <array>
#include <string>
#include <utility>

#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/ModalBase.h"
#include "foundation/ui/ShellUi.h"
#include "input/Input.h"

eng::Routine PlaceholderScene::SceneStart() { co_await eng::NextFrame(); }

eng::Routine PlaceholderScene::SceneEnd() { co_await eng::NextFrame(); }

void PlaceholderScene::Update() {
    if (!isInit || tapScene == SceneName::NONE || !eng::Input::GetPointerDown()) return;
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(tapScene, SceneName::NONE);
}

namespace {

// The frame of UI/panel, corner stars included, in pixels.
constexpr float kPanelBorder = 90;

struct ScreenInfo {
    SceneName name;
    const char* templateName;
    const char* hint;
};

constexpr const char* kStartDialog = "PuzzleStartModal";

// Names follow the real screens, so a later screen replaces its stand-in by registering again.
constexpr std::array<ScreenInfo, 7> kScreens{{
    {SceneName::TITLE, "TitleScene", "Tap to start"},
    {SceneName::LOGIN, "LoginScene", "Tap to log in"},
    {SceneName::HOME, "HomeScene", "Where to?"},
    {SceneName::PUZZLE, "PuzzleScene", "The puzzle comes here"},
    {SceneName::ADV, "ADVScene", "The story comes here"},
    {SceneName::ALBUM, "AlbumScene", "The album comes here"},
    {SceneName::SHOP, "ShopScene", "The shop comes here"},
}};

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

// The start dialog of the next stage, when a screen has registered its template; it lies over
// the whole screen on a canvas of its own.
eng::Handle<ModalBase> AddStartDialog(eng::World& world, eng::Object* root) {
    if (!eng::Templates::Has(kStartDialog)) return {};
    eng::Object* canvas = ShellUi::CanvasRoot(world, root, "DialogCanvas", "UI", 30);
    eng::Object* dialog = world.Instantiate(kStartDialog, canvas);
    ModalBase* modal = dialog ? dialog->GetComponent<ModalBase>() : nullptr;
    return modal ? eng::HandleOf(modal) : eng::Handle<ModalBase>();
}

void AddHomeButtons(eng::World& world, eng::Object* panel, eng::Handle<ModalBase> startDialog) {
    // Until the home screen comes, PLAY opens the start dialog as its play button will.
    eng::Button* play = ShellUi::TextButton(world, panel, "GoPLAY", "PLAY", {0, -110}, {600, 140}, [startDialog] {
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
        ShellUi::TextButton(world, panel, std::string("Go") + kTargets[i].second, kTargets[i].second, {x, y},
                            {340, 110}, [target] { GoTo(target); });
    }
}

eng::Object* BuildScreen(eng::World& world, eng::Object* parent, const ScreenInfo& info) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, info.templateName, "Default", 0);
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
    eng::Text* title = ShellUi::Label(world, p, "Title", ToString(info.name), {0, titleY}, {780, 170}, 120);
    title->bold = true;
    scene->label = eng::HandleOf(title);
    float hintY = home ? -250.f : 85.f;
    ShellUi::Label(world, p, "Hint", info.hint, {0, hintY}, {780, 80}, 48, ShellUi::kAccent);

    switch (info.name) {
        case SceneName::TITLE: scene->tapScene = SceneName::LOGIN; break;
        case SceneName::LOGIN: scene->tapScene = SceneName::HOME; break;
        case SceneName::HOME: AddHomeButtons(world, p, AddStartDialog(world, root)); break;
        case SceneName::ADV: ShellUi::TextButton(world, root, "Next", "NEXT", {0, 560}, {420, 130}, LeaveStory); break;
        default:
            ShellUi::TextButton(world, root, "GoHOME", "HOME", {0, 560}, {420, 130}, [] { GoTo(SceneName::HOME); });
            break;
    }
    return root;
}

}  // namespace

void RegisterPlaceholderScenes() {
    for (const ScreenInfo& info : kScreens)
        eng::Templates::Register(info.templateName, [info](eng::World& world, eng::Object* parent) {
            return BuildScreen(world, parent, info);
        });
}
