/*
 * Runs the home screen from its start: it wires the buttons, shows both reward boxes, restarts
 * clear rewards still due and keeps the daily label ticking. SceneStart picks one of two paths:
 * with no new stars it fills the boxes at once, otherwise StageClearAnim counts them up and then
 * calls UpdateUI itself. `isPlaying` is false during that count, and the guarded button handlers
 * check it on each click. `lastShownStars_` is static, so it carries the shown star count from one
 * visit to the next. Handles are looked up again after waits, because their objects may be gone by
 * then.
 */
#include "home/screen/HomeScene.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "backend/GS2Client.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "home/HomeUi.h"
#include "home/daily/DailyBonusModal.h"
#include "home/header/HomeHeader.h"
#include "home/header/LifeRecoveryModal.h"
#include "home/rewards/RewardBoxes.h"
#include "home/rewards/RewardClaims.h"
#include "home/screen/HomeLevelUnlock.h"
#include "home/screen/HomeMap.h"
#include "home/screen/HomeSceneUI.h"
#include "home/screen/ReviewModal.h"
#include "puzzle/dialogs/PuzzleStartModal.h"

namespace {

std::string StarText(int stars) { return std::to_string(stars) + " / " + std::to_string(Config::STAR_BONUS); }

std::string TwoDigits(long long v) {
    char out[8];
    std::snprintf(out, sizeof out, "%02lld", v);
    return out;
}

// The clear rewards a failed grant left due, granted again on the backend client (which
// outlives the screen); the header shows what came.
eng::Routine GrantOpenClears(std::vector<std::string> keys) {
    // True once at least one claim was completed; without that the header is left alone.
    bool any = false;
    for (const std::string& key : keys) {
        auto done = std::make_shared<bool>(false);
        eng::Routine grant = RewardClaims::Grant(key, done);
        co_await grant;
        any = any || *done;
        // The first claim that fails ends the round, and the ones after it stay due for a later
        // start of the scene.
        if (!*done) break;
    }
    if (!any) co_return;
    if (HomeHeader* header = HomeHeader::Instance()) {
        HomeHeader::UpdateWalletUI();
        header->UpdateLifeUI();
    }
}

}  // namespace

eng::Routine HomeScene::SceneStart() {
    if (UserData::ending) {
        co_await UserData::ResetEnding();
        SetBackGround();
    }
    // Stars from a clear that are still to be counted keep the buttons waiting. Without a player
    // record there is nothing to count, so they answer at once.
    isPlaying = !UserData::DataBank || UserData::DataBank->clearStar == 0;
    ButtonSetting();
    StartRoutine(DailyBonusTimeCount());
    // UpdateUI must not run ahead of the count: it would show the final number and overwrite
    // `lastShownStars_`, where the count begins.
    if (isPlaying)
        UpdateUI();
    else
        StartRoutine(StageClearAnim());
    if (GS2Client* client = GS2Client::Instance()) {
        // Only stage clears are picked up here; open claims of the boxes and the daily bonus have
        // other keys and are left out.
        std::vector<std::string> open = RewardClaims::OpenKeys("Stage_");
        // A clear's grants may still be under way; those finish on their own.
        std::erase_if(open, [](const std::string& key) { return RewardClaims::IsGranting(key); });
        if (!open.empty()) client->StartRoutine(GrantOpenClears(std::move(open)));
    }
    HomeSceneUI* ui = homeUI.Get();
    if (HomeHeader* header = ui ? ui->homeHeader.Get() : nullptr) co_await header->Init();
    ui = homeUI.Get();
    if (HomeMap* map = ui ? ui->homeMap.Get() : nullptr) map->Initialize();
}

eng::Routine HomeScene::SceneEnd() { co_await eng::NextFrame(); }

// The text drops any fraction and the gauge stays between 0 and 1. With a STAR_BONUS of 20, 15
// stars show as "15 / 20" and a gauge of 0.75.
void HomeScene::SetStarBox(float shown) {
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    if (eng::Text* t = ui->rightReward.starCount.Get()) t->text = StarText(static_cast<int>(shown));
    if (eng::Image* g = ui->rightReward.starGauge.Get())
        g->fillAmount = std::clamp(shown / static_cast<float>(Config::STAR_BONUS), 0.f, 1.f);
}

void HomeScene::UpdateUI() {
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    const int s = GS2Data_MainStage::GetClearStar();
    // Remembered for the next clear, whose count-up starts from this number.
    lastShownStars_ = s;
    SetStarBox(static_cast<float>(s));
    HomeUi::SetShown(ui->rightReward.claimObj, s >= Config::STAR_BONUS);
    UpdateLeftBox();
}

void HomeScene::UpdateLeftBox() {
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    const bool due = UserData::DataBank && UserData::DataBank->clearRewardFrag;
    if (eng::Text* t = ui->leftReward.nextLevel.Get()) {
        const int c = GS2Data_MainStage::GetClearStage();
        const int span = Config::STAGE_CLEAR_BONUS_SPAN;
        // The next multiple of the span above the count: with a span of 20, 37 clears give 40 and
        // exactly 40 give 60. The text is blank while a reward is due.
        t->text = due ? "" : "LEVEL " + std::to_string(c / span * span + span);
    }
    HomeUi::SetShown(ui->leftReward.claimObj, due);
}

void HomeScene::Guarded(void (HomeScene::*action)()) {
    if (isPlaying) (this->*action)();
}

// Call this once per scene: it adds listeners without removing earlier ones, so a second call
// would make each click act twice.
void HomeScene::ButtonSetting() {
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    if (eng::Text* t = ui->puzzleStart.stageLevel.Get())
        t->text = "LEVEL " + std::to_string(UserData::GetNextStageID());

    // The listeners hold a handle instead of `this`, so a click after the scene is gone finds null
    // and does nothing.
    eng::Handle<HomeScene> self = HandleAs<HomeScene>();
    auto guarded = [self](void (HomeScene::*action)()) {
        return [self, action] {
            if (HomeScene* s = self.Get()) s->Guarded(action);
        };
    };
    auto go = [](SceneName name) {
        return [name] {
            if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(name, SceneName::NONE);
        };
    };
    struct Goto {
        eng::Handle<eng::Button> button;
        SceneName scene;
    };
    for (const Goto& g : {Goto{ui->shopButton, SceneName::SHOP}, Goto{ui->albumButton, SceneName::ALBUM},
                          Goto{ui->rankingButton, SceneName::RANKING}})
        if (eng::Button* b = g.button.Get()) {
            auto change = go(g.scene);
            b->onClick.AddListener([self, change] {
                if (HomeScene* s = self.Get(); s && s->isPlaying) change();
            });
        }
    if (eng::Button* b = ui->puzzleStart.button.Get()) b->onClick.AddListener(guarded(&HomeScene::OnPlay));
    eng::Handle<HomeSceneUI> handle = homeUI;
    // The modal is looked up at the click, not here, so the listener never holds a pointer to a
    // dialog that has since gone.
    auto opener = [self](auto modalOf) {
        return [self, modalOf] {
            HomeScene* s = self.Get();
            if (!s || !s->isPlaying) return;
            if (ModalBase* m = modalOf(s)) m->Open();
        };
    };
    if (eng::Button* b = ui->rightReward.button.Get())
        b->onClick.AddListener(opener(
            [](HomeScene* s) -> ModalBase* { return s->homeUI ? s->homeUI->rightReward.modal.Get() : nullptr; }));
    if (eng::Button* b = ui->leftReward.button.Get())
        b->onClick.AddListener(
            opener([](HomeScene* s) -> ModalBase* { return s->homeUI ? s->homeUI->leftReward.modal.Get() : nullptr; }));
    if (eng::Button* b = ui->daily.button.Get())
        b->onClick.AddListener(
            opener([](HomeScene* s) -> ModalBase* { return s->homeUI ? s->homeUI->daily.modal.Get() : nullptr; }));

    // The debug group answers during the star count too.
    if (eng::InputField* field = ui->debug.inputField.Get())
        field->onValueChanged.AddListener([self](std::string text) {
            if (HomeScene* s = self.Get()) s->SetDebugStage(text);
        });
    if (eng::Toggle* toggle = ui->debug.toggle.Get()) {
        // Set before the listener is added, so showing the stored value cannot write it back.
        toggle->SetIsOn(UserData::debugFrag, false);
        toggle->onValueChanged.AddListener([](bool on) { UserData::debugFrag = on; });
    }
    if (eng::Button* b = ui->debug.button.Get())
        b->onClick.AddListener([handle] {
            // A home built without the debug window registered has nothing to open.
            HomeSceneUI* u = handle.Get();
            if (ModalBase* m = u ? u->debug.modal.Get() : nullptr) m->Open();
        });

    if (RightRewardBoxModal* m = ui->rightReward.modal.Get()) m->scene = self;
    if (LeftRewardBoxModal* m = ui->leftReward.modal.Get()) m->scene = self;
    // The star box waits for the star count after a clear.
    UpdateLeftBox();
    const int endings = UserData::DataBank ? UserData::DataBank->endingCount : 0;
    HomeUi::SetShown(ui->endingInfoObj, endings > 0);
    if (eng::Text* t = ui->endingCountText.Get()) t->text = std::to_string(endings);
    // `debugMode` decides whether these three widgets show; `debugFrag`, which the toggle sets, is
    // a separate flag.
    for (eng::Handle<eng::Object> o :
         {ui->debug.inputField.Get() ? ui->debug.inputField->gameObject().handle() : eng::Handle<eng::Object>(),
          ui->debug.toggle.Get() ? ui->debug.toggle->gameObject().handle() : eng::Handle<eng::Object>(),
          ui->debug.button.Get() ? ui->debug.button->gameObject().handle() : eng::Handle<eng::Object>()})
        HomeUi::SetShown(o, UserData::debugMode);
}

void HomeScene::OnPlay() {
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    // With no life to play, the refill dialog opens in place of the start dialog.
    if (!GS2Data_Life::CheckForLife()) {
        HomeHeader* header = ui->homeHeader.Get();
        if (LifeRecoveryModal* refill = header ? header->lifeRecoveryModal.Get() : nullptr) refill->Open();
        return;
    }
    if (PuzzleStartModal* start = ui->puzzleStart.modal.Get()) start->Open();
}

void HomeScene::SetDebugStage(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a positive number: "", "0" and "12a" all leave the stage as it was.
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return;
    // Past the last stage there is no row to show.
    n = std::min(n, Config::STAGE_RELEASE);
    // The count is of cleared stages, so typing 12 stores 11. The backend data and the player
    // record both get it, and the label and map are then redrawn from the new state.
    GS2Data_MainStage::Debug_SetCount(n - 1);
    if (UserData::DataBank) UserData::DataBank->clearStage = n - 1;
    HomeSceneUI* ui = homeUI.Get();
    if (!ui) return;
    if (eng::Text* t = ui->puzzleStart.stageLevel.Get())
        t->text = "LEVEL " + std::to_string(UserData::GetNextStageID());
    if (HomeMap* map = ui->homeMap.Get()) map->Initialize();
}

eng::Routine HomeScene::StageClearAnim() {
    const int a = UserData::DataBank ? UserData::DataBank->clearStar : 0;
    const int total = GS2Data_MainStage::GetClearStar();
    // From the counter as the player last saw it: the counter stops at 20, so total - a may start
    // below where the box stood.
    const int before = lastShownStars_ >= 0 ? std::clamp(lastShownStars_, 0, total) : std::max(0, total - a);
    SetStarBox(static_cast<float>(before));
    co_await eng::WaitSeconds(kStarDelay);

    HomeSceneUI* ui = homeUI.Get();
    eng::Handle<eng::Object> picture;
    // Picture a - 1 belongs to a stars, and a higher number takes the last picture: with three
    // pictures, 5 stars use index 2.
    if (ui && a > 0 && !ui->stageClearObj.empty())
        picture =
            ui->stageClearObj[static_cast<size_t>(std::min<int>(a, static_cast<int>(ui->stageClearObj.size())) - 1)];
    HomeUi::SetShown(picture, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("home_starget");
    co_await eng::WaitSeconds(kStarShow);

    for (double t = 0;;) {
        // Advances by real frame time, so the count takes about 1.2 seconds at any frame rate. The
        // cap at 1.0 makes the last step land exactly on the total.
        t = std::min(1.0, t + eng::World::deltaTime() / kCountSeconds);
        SetStarBox(static_cast<float>(std::trunc(before + (total - before) * t)));
        // SetStarBox has just set the gauge to whole stars; this replaces it with the exact value
        // so that it glides. From 10 to 13 at t = 0.5, the text says 11 while the gauge stands at
        // 11.5 stars.
        if (eng::Image* g = homeUI ? homeUI->rightReward.starGauge.Get() : nullptr)
            g->fillAmount = std::clamp(
                static_cast<float>((before + (total - before) * t) / static_cast<double>(Config::STAR_BONUS)), 0.f,
                1.f);
        if (t >= 1.0) break;
        co_await eng::NextFrame();
    }
    HomeUi::SetShown(picture, false);
    // Brings up the claim mark if the box is now full, and stores the total as the last shown
    // count before the buttons are released.
    UpdateUI();
    UserData::ResetStageClearInfo();
    isPlaying = true;

    const int c = GS2Data_MainStage::GetClearStage();
    // 0 is also a multiple of the span, so it is ruled out: 30 clears announce an area, 0 and 35
    // do not.
    const bool unlock = c != 0 && c % kUnlockSpan == 0;
    if (unlock) ShowUnlockPanel();
    if (c != Config::DISPLAY_REVIEW_AFTER_STAGE) co_return;
    // The new area first, then the review.
    ui = homeUI.Get();
    eng::Handle<HomeLevelUnlock> panel = ui ? ui->levelUnlock : eng::Handle<HomeLevelUnlock>();
    // Ends at once when no panel is up, and also when the panel goes away while it is being waited
    // for.
    eng::WaitWhile panelShown([panel] { return panel && panel->gameObject().activeSelf(); });
    co_await panelShown;
    ui = homeUI.Get();
    if (ReviewModal* review = ui ? ui->reviewModal.Get() : nullptr) review->Open();
}

void HomeScene::ShowUnlockPanel() {
    HomeSceneUI* ui = homeUI.Get();
    HomeLevelUnlock* panel = ui ? ui->levelUnlock.Get() : nullptr;
    if (!panel) return;
    // The area announced is that of the next stage to play, not of the one just cleared.
    const int id = UserData::GetNextStageID();
    const StageData* row = Stage::GetData(id);
    if (!row) {
        Loggeer::ErrorLog("HomeScene: stage " + std::to_string(id) + " has no row; no area is announced");
        return;
    }
    if (eng::Image* bg = panel->background.Get()) bg->sprite = eng::LoadSprite("Background/" + row->backGroundFile);
    if (eng::Text* t = panel->stageLevel.Get()) t->text = "LEVEL " + std::to_string(id);
    if (eng::Text* t = panel->stageName.Get()) t->text = Localize::GetText(row->stageNameKey);
    if (eng::Button* b = panel->close.Get()) {
        // The panel can be shown more than once; without this each showing would add another close
        // listener.
        b->onClick.RemoveAllListeners();
        eng::Handle<eng::Object> o = panel->gameObject().handle();
        b->onClick.AddListener([o] { HomeUi::SetShown(o, false); });
    }
    // Comes last, once the content is in place: activating the panel runs its OnEnable, which
    // plays the sound and locks the close button for a moment.
    panel->gameObject().SetActive(true);
}

std::string HomeScene::DailyLabel() {
    const std::string get = Localize::GetText("HOME_GET");
    if (!UserData::DataBank) return "--:--:--";
    if (UserData::DataBank->isDailyBonus) return get;
    auto left = UserData::CheckDailyBonusDate();
    // Tested a second time because the date check above can itself make the bonus due.
    if (UserData::DataBank->isDailyBonus) return get;
    // A clock set back makes the wait look longer than a day; it never shows more than one.
    using namespace std::chrono;
    const long long s = std::clamp<long long>(duration_cast<seconds>(left).count(), 0, 24 * 3600);
    // 3725 seconds give "01:02:05", and the upper limit gives "24:00:00".
    return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

// Has no end of its own and runs until the routine is stopped. The UI is looked up on every round,
// so a missing label just skips that second.
eng::Routine HomeScene::DailyBonusTimeCount() {
    for (;;) {
        HomeSceneUI* ui = homeUI.Get();
        if (eng::Text* t = ui ? ui->daily.nextTime.Get() : nullptr) t->text = DailyLabel();
        co_await eng::WaitSeconds(1.0);
    }
}
