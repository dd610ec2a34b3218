/*
 * Holds the player's one record with the run-time flags beside it, and moves the record between
 * memory and the save store. InitializeUserData picks the language and calls Load, which fills
 * DataBank from the store or through NewUserData. The setters and StageClear change memory only:
 * StoreRecord copies the record into the store, and Save also writes the file, as happens on pause
 * and quit. Clear counts and wallets go through the progress callbacks.
 */
#include "foundation/save/UserData.h"

#include "core/Object.h"
#include "core/World.h"
#include "foundation/save/DateText.h"
#include "foundation/save/SaveData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Utils.h"
#include "platform/Device.h"
#include "platform/Settings.h"

namespace {

constexpr auto kDay = std::chrono::hours(24);

// DataBank is an empty optional until Load, and dereferencing that is undefined, so callers test
// this first and leave when it is false.
bool NeedsRecord(const char* operation) {
    if (UserData::DataBank) return true;
    Loggeer::ErrorLog(std::string(operation) + ": no player record yet");
    return false;
}

}  // namespace

void UserData::Awake() {
    // A duplicate leaves before it touches the static state, which it shares with the first
    // object.
    if (RemoveIfDuplicate()) return;
    debugMode = eng::GameSettings().GetBool("debugMode", true);
    MoveToRootNextFrame();
}

void UserData::Update() {
    if (loginDateSet_) nowDate = eng::CurrentClock().Now();
}

void UserData::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void UserData::OnApplicationQuit() { Save(); }

void UserData::InitializeUserData() {
    const std::string setting = eng::GameSettings().GetString("language", "system");
    if (setting == "ja") {
        language = SystemLanguage::Japanese;
    } else if (setting == "en") {
        language = SystemLanguage::English;
    } else {
        if (setting != "system")
            Loggeer::ErrorLog("setting language: \"" + setting +
                              "\" is not system, ja or en; the system language is used");
        const std::string system = eng::CurrentDevice().SystemLanguage();
        // Only the start of the text counts, so "ja-JP" gives Japanese while "en-US" or "fr" gives
        // English.
        language = system.rfind("ja", 0) == 0 ? SystemLanguage::Japanese : SystemLanguage::English;
    }
    Load();
}

void UserData::Load() {
    DataBank = SaveData::GetClass<UserDataBank>(kSaveKey);
    // A key that is present but gives no record is not a first run. SetAside has to come before
    // NewUserData, which stores a fresh record under the same key and saves at once.
    if (!DataBank && SaveData::ContainsKey(kSaveKey)) {
        // The backend id and password are in there somewhere: keep the file, never write over it.
        SaveData::Database().SetAside("the player record is not a JSON object");
    }
    if (!DataBank) {
        Loggeer::DebugLogTextRed("New User");
        DataBank = NewUserData();
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplyRecordMutes();
}

UserDataBank UserData::NewUserData() {
    UserDataBank record;
    record.newPlayer = true;
    record.userName = Utils::GenerateRandomString(kUserNameLength);
    record.isDailyBonus = true;
    // One day back, so the first CheckDailyBonusDate already finds a full day passed.
    record.dailyBonusDate = DateText::Format(eng::CurrentClock().Now() - kDay);
    record.isVibration = true;
    SaveData::SetClass(kSaveKey, record);
    SaveData::Save();
    return record;
}

void UserData::Save() {
    if (!NeedsRecord("UserData::Save")) return;
    StoreRecord();
    SaveData::Save();
}

void UserData::StoreRecord() {
    if (DataBank) SaveData::SetClass(kSaveKey, *DataBank);
}

void UserData::SetUserName(const std::string& name) {
    if (NeedsRecord("SetUserName") && DataBank->userName != name) DataBank->userName = name;
}

void UserData::SetLoginDate(eng::UtcTime date) {
    Loggeer::DebugLog(DateText::Format(date));
    loginDate = nowDate = date;
    loginDateSet_ = true;
}

eng::UtcTime UserData::NowDate() { return loginDateSet_ ? nowDate : eng::CurrentClock().Now(); }

// Counts 24 hours from the last claim: after a claim at 10:00, a check at 09:00 the next day
// returns 1 hour, and one at 11:00 sets the flag and returns minus 1 hour. The flag is not cleared
// here but in ResetDailyBonus. Without a record the result is zero and no flag changes.
std::chrono::system_clock::duration UserData::CheckDailyBonusDate() {
    if (!NeedsRecord("CheckDailyBonusDate")) return {};
    const eng::UtcTime now = NowDate();
    const std::string& text = DataBank->dailyBonusDate;
    eng::UtcTime last;
    if (auto parsed = DateText::Parse(text)) {
        last = *parsed;
    } else {
        // A date nobody can read must not hold the bonus back or stop the home screen.
        if (loggedBadDate_ != text) {
            Loggeer::ErrorLog("dailyBonusDate \"" + text + "\" cannot be read; the daily bonus counts as due");
            loggedBadDate_ = text;
        }
        // Makes now - last exactly 24 hours, so the flag is set and the result is 0.
        last = now - kDay;
    }
    if (now - last >= kDay) DataBank->isDailyBonus = true;
    return last + kDay - now;
}

void UserData::ResetDailyBonus() {
    if (!NeedsRecord("ResetDailyBonus")) return;
    DataBank->isDailyBonus = false;
    DataBank->dailyBonusDate = DateText::Format(NowDate());
}

eng::Routine UserData::StageClear(int star) {
    co_await eng::NextFrame();
    if (!NeedsRecord("StageClear")) co_return;
    DataBank->clearStage += 1;
    bool counted = false;
    if (progress.countUpClear) co_await progress.countUpClear(&counted);
    if (progress.countUpStars) co_await progress.countUpStars(star);
    const int cleared = progress.clearedStages ? progress.clearedStages() : 0;
    // The waits above can span frames in which the record is reset, so it is checked again before
    // use.
    if (!DataBank) co_return;
    DataBank->clearStar = star;
    DataBank->totalClearStar += star;
    // Without a fresh count the cached one may be a count whose reward or ending was given.
    if (!counted)
        Loggeer::ErrorLog("StageClear: the backend did not count the clear; no clear reward or ending is raised");
    // The cleared > 0 test matters because 0 % span is 0, which would raise a reward with nothing
    // cleared.
    if (counted && cleared > 0 && cleared % Config::STAGE_CLEAR_BONUS_SPAN == 0) DataBank->clearRewardFrag = true;
    // The flag is moved on, not copied, so one hell stage raises one reward; this does not depend
    // on counted.
    if (hellStageFlag) {
        hellStageFlag = false;
        hellRewardFlag = true;
    }
    if (counted && cleared == Config::STAGE_RELEASE) ending = true;
}

void UserData::ResetStageClearInfo() {
    if (NeedsRecord("ResetStageClearInfo")) DataBank->clearStar = 0;
}

void UserData::ResetStarBonusCount() {
    if (NeedsRecord("ResetStarBonusCount")) DataBank->clearStarBonusCount = 0;
}

int UserData::GetNextStageID() { return progress.nextStage ? progress.nextStage() : 1; }

eng::Routine UserData::ResetEnding() {
    ending = false;
    if (NeedsRecord("ResetEnding")) {
        DataBank->endingCount += 1;
        DataBank->clearStage = 0;
        DataBank->clearRewardObtainedID = 0;
    }
    if (progress.resetCounters) co_await progress.resetCounters();
}

void UserData::UseHelpItem(HelpItem item) {
    struct Spend {
        HelpItem item;
        size_t index;
        const char* wallet;
    };
    static constexpr Spend kSpends[] = {
        {HelpItem::Rocket, 0, "kongousyo"}, {HelpItem::Bomb, 1, "bomb"}, {HelpItem::Mirror, 2, "magicStone"}};
    const Spend* spend = nullptr;
    for (const Spend& s : kSpends)
        if (s.item == item) spend = &s;
    // An item without a row in the table ends here, with no choice cleared and nothing spent.
    if (!spend) return;
    const size_t index = spend->index;
    const std::string wallet = spend->wallet;
    useHelpItem[index] = false;
    UserData* self = Instance();
    if (!self) {
        Loggeer::ErrorLog("UseHelpItem: no UserData to spend from " + wallet);
        return;
    }
    // The board places the item either way; a failed spend is at least on record.
    auto done = [wallet](bool ok) {
        if (!ok) Loggeer::ErrorLog("UseHelpItem: spending 1 from " + wallet + " failed");
    };
    if (!progress.spendWallet) {
        done(false);
        return;
    }
    // Runs on the instance because this method is static. The routine may finish after the method
    // has returned, so done holds its own copy of the wallet name.
    self->StartRoutine(progress.spendWallet(done, wallet, 1));
}

bool UserData::IsJapaneseLanguage() { return language == SystemLanguage::Japanese; }

eng::OrderedJson UserData::DumpRecord() {
    if (!DataBank) return nullptr;
    eng::OrderedJson j = *DataBank;
    // An empty password stays empty in the dump, which shows whether one is set.
    if (!DataBank->gs2Passward.empty()) j["gs2Passward"] = "***";
    return j;
}

void UserData::ResetForTest() {
    DataBank.reset();
    ending = hellStageFlag = hellRewardFlag = false;
    useHelpItem = {};
    loginDate = nowDate = {};
    debugFrag = false;
    debugMode = true;
    isLocalTest = false;
    language = SystemLanguage::English;
    loginDateSet_ = false;
    loggedBadDate_.clear();
}
