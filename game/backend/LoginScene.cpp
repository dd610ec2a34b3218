#include "backend/LoginScene.h"

#include <optional>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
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
    // Until the player has agreed, the terms come first; the login waits for them.
    if (!TermsAccepted())
        if (ModalBase* terms = begginingModal.Get()) terms->Open();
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

bool LoginScene::TermsAccepted() const {
    if (UserData::DataBank && UserData::DataBank->agreements) return true;
    if (begginingModal) return false;
    static bool logged = false;
    if (!logged) Loggeer::ErrorLog("LoginScene has no terms dialog; the login goes on without the agreement");
    logged = true;
    return true;
}

void LoginScene::SetMessage(const char* key) {
    eng::Text* m = message.Get();
    if (!m) return;
    m->text = Localize::GetText(key);
    // The plate stays hidden until there is something to say.
    if (eng::Object* plate = m->gameObject().parent()) plate->SetActive(true);
}

eng::Routine LoginScene::Login() {
    if (!TermsAccepted()) {
        // Waits are made outside the co_await expression (see Arrival in BackendRequest.h).
        eng::WaitUntil accepted([this] { return TermsAccepted(); });
        co_await accepted;
    }
    SetMessage(kLoggingInKey);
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
            SetMessage(kFailedKey);
            co_await eng::WaitSeconds(kFailedSeconds);
            co_await ChangeTo(SceneName::TITLE, SceneName::NONE);
            co_return;
        case LoginState::Success:
            SetMessage(kSuccessKey);
            next = SceneName::HOME;
            break;
        case LoginState::SuccessNewUser:
            SetMessage(kNewUserKey);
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

// Canvas units. The take-over dialog covers the middle of the screen (its panel from 640 above
// the centre to 640 below), so the logo sits whole above it, in front of the lanterns, and the
// status plate below it.
constexpr eng::Vec2 kLogoPos{0, -795};
constexpr eng::Vec2 kLogoSize{585, 260};
constexpr eng::Vec2 kPlatePos{0, 720};
constexpr eng::Vec2 kPlateSize{840, 130};
// Over the dialog's dim (order 400), so the plate reads while the dialog is open.
constexpr int kStatusOrder = 410;

eng::Object* BuildLoginScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, SceneTemplate(SceneName::LOGIN), "Default", 0);
    auto* scene = root->AddComponent<LoginScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    // The title's artwork, so the login reads as the title's second half.
    ShellUi::Picture(world, root, "Background", "Title/title_bg", {0, 0}, {1080, 1920});
    ShellUi::Picture(world, root, "Logo", "Title/title_logo", kLogoPos, kLogoSize)->preserveAspect = true;

    eng::Object* status = ShellUi::CanvasRoot(world, root, "StatusCanvas", "UI", kStatusOrder);
    eng::Image* plate = ShellUi::Framed(world, status, "StatusPlate", "UI/toast", kPlatePos, kPlateSize, 54);
    eng::Text* line = ShellUi::Label(world, &plate->gameObject(), "message", "", {0, -2},
                                     {kPlateSize.x - 80, kPlateSize.y - 30}, 48, ShellUi::kPaper);
    line->bold = true;
    scene->message = eng::HandleOf(line);
    plate->gameObject().SetActive(false);

    eng::Object* dialog = eng::Templates::Has("SettingTakeOver") ? world.Instantiate("SettingTakeOver", root) : nullptr;
    if (dialog) scene->takeOver = eng::HandleOf(dialog->GetComponent<SettingTakeOver>());
    // Over the take-over dialog: the terms are answered first.
    eng::Object* terms = eng::Templates::Has("BegginingModal") ? world.Instantiate("BegginingModal", root) : nullptr;
    if (terms) scene->begginingModal = eng::HandleOf(terms->GetComponent<ModalBase>());
    return root;
}

}  // namespace

void RegisterLoginScene() {
    RegisterSettingTakeOverTemplate();
    eng::Templates::Register(SceneTemplate(SceneName::LOGIN), BuildLoginScene);
}
