/*
 * Plays the title sequence and leads on to the login screen. Initialize starts two independent
 * routines: one runs the loading label, the tap prompt and the timed exit, the other the opening
 * noise and the music. The canSkip flag joins the timed part to the taps: a press does nothing
 * until the loading label has gone. TitleNoise runs apart from both, counting its own frames, and
 * BuildTitle ties the pieces together through handles.
 */
#include "foundation/shell/TitleScene.h"

#include <string>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/ShellUi.h"
#include "platform/Clock.h"
#include "platform/Random.h"

eng::Routine TitleScene::SceneStart() { co_await eng::NextFrame(); }

eng::Routine TitleScene::SceneEnd() { co_await eng::NextFrame(); }

void TitleScene::Initialize() {
    SceneBase::Initialize();
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    StartRoutine(NowLoading());
    StartRoutine(PlaySound());
}

void TitleScene::NextScene() {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::LOGIN, SceneName::NONE);
}

// Untouched, the title lasts 4 + 16 + 6 = 26 seconds. Taps count from second 4 to the end, also
// after the prompt is hidden at second 20, because the tap area hangs on the screen's root and not
// on the prompt.
eng::Routine TitleScene::NowLoading() {
    UserData::SetLoginDate(eng::CurrentClock().Now());
    SceneManager* manager = SceneManager::Instance();
    if (manager && manager->NowLoadingObj) manager->NowLoadingObj->SetActive(true);
    co_await eng::WaitSeconds(kLoadingSeconds);
    // Fetched again because the manager may have gone during the wait; a pointer held across a
    // co_await can't be relied on.
    manager = SceneManager::Instance();
    if (manager && manager->NowLoadingObj) manager->NowLoadingObj->SetActive(false);
    canSkip = true;
    StartRoutine(FadeTapText());
    co_await eng::WaitSeconds(kPromptSeconds);
    if (auto* group = canvasGroup.Get()) group->gameObject().SetActive(false);
    co_await eng::WaitSeconds(kAfterPromptSeconds);
    // A tap may already have started the change to the login screen; SetScene ignores this second
    // request while that change runs.
    NextScene();
}

eng::Routine TitleScene::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("op_tvnoise", false);
    // The music comes half a second after the loading label goes at 4.0 seconds.
    co_await eng::WaitSeconds(kMusicDelaySeconds);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM("bgm_00", false);
}

eng::Routine TitleScene::FadeTapText() {
    for (;;) {
        auto* group = canvasGroup.Get();
        // Sixteen steps of 0.06 reach 0.96 and the seventeenth 1.02, so the test must be "at least
        // 1"; an exact comparison would never end the loop.
        if (!group || group->alpha >= 1) break;
        group->alpha += kPromptStep;
        co_await eng::NextFrame();
    }
}

void TitleScene::CheckSkip() {
    if (canSkip) NextScene();
}

// Counting starts afresh at each enable, so switching the object on again replays the whole
// effect.
void TitleNoise::OnEnable() { frames_ = 0; }

void TitleNoise::Update() {
    ++frames_;
    auto& rng = eng::CosmeticRng();
    // With 15 frames left the fade is 0.5, which halves the bands' opacity. On the last frame it
    // is 0, so the bands are already clear when the object is switched off after the loop.
    bool over = frames_ >= static_cast<int>(kSeconds * eng::kFrameRate);
    // Each band jumps to a new place every frame; the whole fades out over the last half second.
    float fade = over ? 0.f : std::min(1.f, static_cast<float>(kSeconds * eng::kFrameRate - frames_) / 30.f);
    for (auto& child : gameObject().children()) {
        auto* band = child->GetComponent<eng::Image>();
        if (!band) continue;
        child->transform.position.y = rng.RangeFloat(-960.f, 960.f);
        child->transform.size.y = rng.RangeFloat(6.f, 90.f);
        float grey = rng.RangeFloat(0.55f, 1.f);
        band->color = {grey, grey, grey, rng.RangeFloat(0.15f, 0.55f) * fade};
    }
    if (over) gameObject().SetActive(false);
}

namespace {

// Canvas units of the title's layout.
constexpr eng::Vec2 kLogoPos{0, -420};
constexpr eng::Vec2 kLogoSize{900, 400};
constexpr eng::Vec2 kPromptPos{0, 560};
constexpr eng::Vec2 kPromptSize{720, 150};
constexpr int kNoiseBands = 14;

eng::Object* BuildTitle(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, SceneTemplate(SceneName::TITLE), "Default", 0);
    auto* scene = root->AddComponent<TitleScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    // The title keeps its own artwork: no stage background is put in.
    ShellUi::Picture(world, root, "Background", "Title/title_bg", {0, 0}, {1080, 1920});
    ShellUi::Picture(world, root, "Logo", "Title/title_logo", kLogoPos, kLogoSize);

    eng::Object* prompt = ShellUi::Node(world, root, "TapPrompt", kPromptPos, kPromptSize);
    auto* group = prompt->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    scene->canvasGroup = eng::HandleOf(group);
    ShellUi::Picture(world, prompt, "PromptPicture", "Title/tap_prompt", {0, 0}, kPromptSize);

    eng::Object* noise = ShellUi::Node(world, root, "Noise", {0, 0}, {1080, 1920});
    noise->AddComponent<TitleNoise>();
    // Bands start fully clear, so none shows before the first Update gives it a place and a grey.
    for (int i = 0; i < kNoiseBands; ++i)
        ShellUi::Fill(world, noise, "Band" + std::to_string(i), eng::Color::Clear(), {0, 0}, {1080, 20});

    // The listener holds a handle and not the bare pointer, so a press that arrives after the
    // screen is destroyed finds nothing and is dropped.
    eng::Handle<TitleScene> self = eng::HandleOf(scene);
    ShellUi::TapArea(world, root)->onPointerDown.AddListener([self](eng::Vec2) {
        if (TitleScene* title = self.Get()) title->CheckSkip();
    });
    return root;
}

}  // namespace

void RegisterTitleScene() { eng::Templates::Register(SceneTemplate(SceneName::TITLE), BuildTitle); }
