#include "backend/LoginScene.h"

#include <optional>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Utils.h"
#include "foundation/ui/ShellUi.h"
#include "ui/Image.h"

void LoginScene::EnsureBackend(eng::World& world) {
    // Roots of their own: they live for the run, not for this screen.
    if (!GS2Client::Instance()) world.CreateObject("GS2Client")->AddComponent<GS2Client>();
    if (!GS2DataBank::Instance()) world.CreateObject("GS2DataBank")->AddComponent<GS2DataBank>();
}

eng::Routine LoginScene::SceneStart() {
    EnsureBackend(world());
    co_await GS2Client::CreateGS2Client();
    // The terms dialog opens here once it exists.
    if (UserData::DataBank && UserData::DataBank->newPlayer) {
        OpenTakeover();
    } else {
        StartLogin();
    }
}

eng::Routine LoginScene::SceneEnd() { co_await eng::NextFrame(); }

void LoginScene::OpenTakeover() {
    SettingTakeOver* dialog = takeOver.Get();
    if (!dialog) {
        Loggeer::ErrorLog("LoginScene has no take-over dialog; logging in with a new account");
        StartLogin();
        return;
    }
    dialog->SetUI(true);
    dialog->Open();
    eng::Handle<LoginScene> self = HandleAs<LoginScene>();
    eng::Handle<SettingTakeOver> handle = takeOver;
    if (eng::Button* fresh = dialog->btn2.Get()) {
        fresh->onClick.RemoveAllListeners();
        fresh->onClick.AddListener([self, handle] {
            LoginScene* scene = self.Get();
            SettingTakeOver* d = handle.Get();
            if (!scene || !d || scene->login_.IsRunning() || scene->takeOverRunning_) return;
            // A new account never logs in with a pair typed earlier.
            d->typedCredentials.reset();
            d->Close();
            scene->StartLogin();
        });
    }
    if (eng::Button* take = dialog->btn1.Get()) {
        take->onClick.RemoveAllListeners();
        take->onClick.AddListener([self, handle] {
            LoginScene* scene = self.Get();
            SettingTakeOver* d = handle.Get();
            if (!scene || !d || scene->login_.IsRunning() || scene->takeOverRunning_) return;
            d->StartRoutine(d->DoTakeOver([self, handle] {
                if (SettingTakeOver* dd = handle.Get()) dd->Close();
                if (LoginScene* s = self.Get()) s->StartLogin();
            }));
            // DoTakeOver refused an empty field at once, or waits its frame before onSuccess.
            scene->takeOverRunning_ = d->typedCredentials.has_value();
        });
    }
}

void LoginScene::StartLogin() {
    takeOverRunning_ = false;
    if (login_.IsRunning()) return;
    login_ = StartRoutine(Login());
}

void LoginScene::LoginResault(LoginState state, const std::string& text) {
    loginState = state;
    Loggeer::DebugLogTextRed(text);
}

bool LoginScene::TermsAccepted() const { return true; }

void LoginScene::SetMessage(const char* japanese, const char* english) {
    eng::Text* m = message.Get();
    if (!m) return;
    m->text = Utils::IsJapaneseLanguage() ? japanese : english;
    // The plate stays hidden until there is something to say.
    if (eng::Object* plate = m->gameObject().parent()) plate->SetActive(true);
}

eng::Routine LoginScene::Login() {
    if (!TermsAccepted()) {
        // Waits are made outside the co_await expression (see Arrival in BackendRequest.h).
        eng::WaitUntil accepted([this] { return TermsAccepted(); });
        co_await accepted;
    }
    SetMessage(kLoggingInJapanese, kLoggingInEnglish);
    loginState = LoginState::Process;

    std::optional<GS2Client::Credentials> typed;
    if (SettingTakeOver* dialog = takeOver.Get()) typed = dialog->typedCredentials;
    eng::Handle<LoginScene> self = HandleAs<LoginScene>();
    GS2Client::LoginAction action = [self](LoginState state, const std::string& text) {
        if (LoginScene* scene = self.Get()) scene->LoginResault(state, text);
    };
    // Made outside the co_await expression (see Arrival in BackendRequest.h).
    eng::Routine request = GS2Client::CreateAndLoginAction(std::move(action), std::move(typed));
    co_await request;
    if (GS2DataBank* bank = GS2DataBank::Instance()) bank->Initialize();

    SceneName next = SceneName::HOME;
    switch (loginState) {
        case LoginState::Process:
        case LoginState::Failed:
            SetMessage(kFailedJapanese, kFailedEnglish);
            co_await eng::WaitSeconds(kFailedSeconds);
            co_await ChangeTo(SceneName::TITLE, SceneName::NONE);
            co_return;
        case LoginState::Success:
            SetMessage(kSuccessJapanese, kSuccessEnglish);
            next = SceneName::HOME;
            break;
        case LoginState::SuccessNewUser:
            SetMessage(kNewUserJapanese, kNewUserEnglish);
            next = SceneName::ADV;
            break;
        default: co_await ChangeTo(SceneName::TITLE, SceneName::NONE); co_return;
    }

    if (UserData::DataBank) UserData::DataBank->newPlayer = false;
    SceneManager* manager = SceneManager::Instance();
    if (manager && manager->NowLoadingObj) manager->NowLoadingObj->SetActive(true);
    co_await GS2DataBank::UpdateAllData();
    manager = SceneManager::Instance();
    if (manager && manager->NowLoadingObj) manager->NowLoadingObj->SetActive(false);

    if (loginState == LoginState::SuccessNewUser) {
        if (SettingTakeOver* dialog = takeOver.Get()) {
            dialog->SetUI(false);
            dialog->Open();
            eng::Handle<SettingTakeOver> handle = takeOver;
            eng::WaitWhile untilClosed([handle] {
                const SettingTakeOver* d = handle.Get();
                return d && d->gameObject().activeSelf();
            });
            co_await untilClosed;
        }
    }
    co_await ChangeTo(next, next == SceneName::ADV ? SceneName::PUZZLE : SceneName::NONE);
}

eng::Routine LoginScene::ChangeTo(SceneName next, SceneName after) {
    // A quick login can end while the change that brought this screen in still fades its cover;
    // a change asked for then would be ignored and leave the player here.
    eng::WaitWhile changing([] {
        const SceneManager* manager = SceneManager::Instance();
        return manager && manager->isSceneLoading;
    });
    co_await changing;
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(next, after);
}

namespace {

// Canvas units: the logo above the lanterns, the status plate low on the screen.
constexpr eng::Vec2 kLogoPos{0, -560};
constexpr eng::Vec2 kLogoSize{810, 360};
constexpr eng::Vec2 kPlatePos{0, 720};
constexpr eng::Vec2 kPlateSize{840, 130};

eng::Object* BuildLoginScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, SceneTemplate(SceneName::LOGIN), "Default", 0);
    auto* scene = root->AddComponent<LoginScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    // The title's artwork, so the login reads as the title's second half.
    ShellUi::Picture(world, root, "Background", "Title/title_bg", {0, 0}, {1080, 1920});
    ShellUi::Picture(world, root, "Logo", "Title/title_logo", kLogoPos, kLogoSize);

    eng::Image* plate = ShellUi::Framed(world, root, "StatusPlate", "UI/toast", kPlatePos, kPlateSize, 54);
    eng::Text* status = ShellUi::Label(world, &plate->gameObject(), "message", "", {0, -2},
                                       {kPlateSize.x - 80, kPlateSize.y - 30}, 48, ShellUi::kPaper);
    status->bold = true;
    scene->message = eng::HandleOf(status);
    plate->gameObject().SetActive(false);

    eng::Object* dialog = eng::Templates::Has("SettingTakeOver") ? world.Instantiate("SettingTakeOver", root) : nullptr;
    if (dialog) scene->takeOver = eng::HandleOf(dialog->GetComponent<SettingTakeOver>());
    return root;
}

}  // namespace

void RegisterLoginScene() {
    RegisterSettingTakeOverTemplate();
    eng::Templates::Register(SceneTemplate(SceneName::LOGIN), BuildLoginScene);
}
