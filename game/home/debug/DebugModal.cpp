/*
 * Carries out the developer dialog's operations: scene changes, the fall-side switch, flags in the
 * player record, and calls to the backend and the ranking service. Open wires the buttons on its
 * first run, and their listeners reach the dialog through a handle. Several operations write
 * straight to state shared with the rest of the game (Config and UserData), so their effect
 * outlasts the dialog. Routines are started on the dialog itself, which is why Close can end them
 * together.
 */
#include "home/debug/DebugModal.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "backend/GS2Client.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/HttpService.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "home/ranking/RankingMessages.h"

namespace {

void GoTo(SceneName name) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(name, SceneName::NONE);
}

}  // namespace

void DebugModal::Open() {
    // The puzzle screen holds its own copy of the dialog; on the home screen there is none above.
    if (!scene) scene = eng::HandleOf(gameObject().GetComponentInParent<PuzzleScene>());
    ModalBase::Open();
    // Open runs at each showing, but listeners add up. Wired twice, changeFall would flip the
    // switch two times per tap and end where it began.
    if (!isInit) {
        isInit = true;
        ButtonSetting();
    }
}

void DebugModal::ButtonSetting() {
    // The listeners hold this handle and resolve it at each click, so a click arriving after the
    // dialog is gone finds null and skips it.
    eng::Handle<DebugModal> self = HandleAs<DebugModal>();
    if (eng::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (DebugModal* d = self.Get()) d->Close();
        });
    if (eng::Button* b = homeButton.Get()) b->onClick.AddListener([] { GoTo(SceneName::HOME); });
    if (eng::Button* b = reloadButton.Get()) b->onClick.AddListener([] { GoTo(SceneName::PUZZLE); });
    if (eng::Button* b = changeFall.Get())
        b->onClick.AddListener([self] {
            // The switch is global and flips even when the dialog is gone. It must change before
            // the label is updated, because the label is read back from it.
            Config::BLOCK_FALL_SIDE = !Config::BLOCK_FALL_SIDE;
            if (DebugModal* d = self.Get()) d->UpdateFallLabel();
        });
    if (eng::Button* b = addItemButton.Get()) b->onClick.AddListener([] {});
    if (eng::Button* b = LeftRewardFrag.Get())
        b->onClick.AddListener([] {
            if (UserData::DataBank) UserData::DataBank->clearRewardFrag = true;
        });
    UpdateFallLabel();
}

std::string DebugModal::FallSideLabel() {
    // The words stay as they stand in both languages; the table holds them like every shown text.
    return Localize::GetText(Config::BLOCK_FALL_SIDE ? "DEBUG_FALL_SIDE_TRUE" : "DEBUG_FALL_SIDE_FALSE");
}

void DebugModal::UpdateFallLabel() {
    eng::Button* b = changeFall.Get();
    if (auto* label = b ? b->gameObject().GetComponentInChildren<eng::Text>(true) : nullptr)
        label->text = FallSideLabel();
}

void DebugModal::Close() {
    // Resumes the puzzle only when the dialog was opened over one; on the home screen the handle
    // is empty.
    if (PuzzleScene* s = scene.Get()) s->ChangeGameState(GameState::PLAY);
    if (eng::Object* root = itemViewRoot.Get())
        for (auto& child : root->children()) world().Destroy(child.get());
    // A ranking post or a job run still waiting ends here, without a word.
    StopAllRoutines();
    ModalBase::Close();
}

void DebugModal::DailyBonus() {
    if (UserData::DataBank) UserData::DataBank->isDailyBonus = true;
}

void DebugModal::ChangeLanguage() {
    // Whatever is not Japanese, English included, becomes Japanese.
    UserData::language =
        UserData::language == SystemLanguage::Japanese ? SystemLanguage::English : SystemLanguage::Japanese;
}

void DebugModal::LifeLose() { GS2Data_Life::LifeLose(); }

void DebugModal::Ad() {}

void DebugModal::Ad2() {
    StartRoutine(GS2Client::JobqueueRunning([](bool) {}));
}

eng::Routine DebugModal::CheckAdLoad() {
    for (;;) co_await eng::WaitSeconds(3);
}

eng::Routine DebugModal::PostRanking() {
    if (HttpService::SERVER_URL().empty()) {
        Loggeer::DebugLog("PostRanking: no ranking server address (rankingServerUrl); nothing sent");
        co_return;
    }
    if (!UserData::DataBank) {
        Loggeer::ErrorLog("PostRanking: no player record; nothing sent");
        co_return;
    }
    // Declared outside the try block because the log line after it still reads the result.
    ResponseResault reply;
    // Gathered before the wait, from a record just checked for null, so the request does not
    // depend on the record while it is under way.
    HttpService::RequestParams fields = RankingSetFields(*UserData::DataBank);
    try {
        co_await HttpService::Post(kRankingSetPath, std::move(fields), reply);
    } catch (const HttpServiceError&) {
        // The service has logged the failure; the dialog adds nothing.
        co_return;
    }
    Loggeer::DebugLog(std::string("通信 : ") + (reply.result ? "True" : "False"));
}

void DebugModal::SetNextStage(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number that fits an int: an empty field, "12a", "+5", "0" and an
    // overflowing value all leave the progress as it was.
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return;
    n = std::clamp(n, 1, Config::STAGE_RELEASE);
    // The count is of cleared stages, one less than the next stage: "12" stores 11, and "1" stores
    // 0. Both places get the same number so that they agree.
    GS2Data_MainStage::Debug_SetCount(n - 1);
    if (UserData::DataBank) UserData::DataBank->clearStage = n - 1;
}
