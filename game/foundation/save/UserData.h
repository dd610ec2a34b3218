#pragma once
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "core/Routine.h"
#include "foundation/save/HelpItem.h"
#include "foundation/save/PlayerProgress.h"
#include "foundation/save/UserDataBank.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/tables/SystemLanguage.h"
#include "platform/Clock.h"
#include "platform/Json.h"

// The player's record and the run-time state around it. One per run: its object outlives every
// screen, and a second UserData removes itself. The state is static so that any screen reads it as
// UserData::ending, UserData::DataBank->clearStar and so on; run-time fields start fresh each run
// and only DataBank is saved.
class UserData : public SingletonMonoBehaviour<UserData> {
public:
    // The key of the record in the save store.
    static constexpr const char* kSaveKey = "UserDataSave";
    static constexpr int kUserNameLength = 12;

    // None until InitializeUserData has run.
    static inline std::optional<UserDataBank> DataBank;
    // The last clear reached the last stage: the ending plays, then the home screen resets it.
    static inline bool ending = false;
    static inline bool hellStageFlag = false;
    static inline bool hellRewardFlag = false;
    // Chosen before a stage, by HelpItem: 0 Rocket, 1 Bomb, 2 Mirror.
    static inline std::array<bool, 3> useHelpItem{};
    static inline eng::UtcTime loginDate{};
    // Follows the UTC clock every frame once SetLoginDate has run.
    static inline eng::UtcTime nowDate{};
    static inline bool debugFrag = false;
    // The home screen's debug controls; from the "debugMode" setting.
    static inline bool debugMode = true;
    static inline bool isLocalTest = false;
    static inline SystemLanguage language = SystemLanguage::English;
    // The backend's counters and wallets, registered by the backend layer.
    static inline PlayerProgress progress;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Chooses the language (system, or the "language" setting ja/en), then Load().
    static void InitializeUserData();
    // The record from the save store, or a new one (saved at once) when there is none. Copies the
    // record's mutes into the sound options.
    static void Load();
    static UserDataBank NewUserData();
    // Stores the record and writes the save file.
    static void Save();
    // Puts the record in memory into the store without writing the file; every accepted screen
    // change does this before it saves, so a crash loses nothing a screen change has passed.
    static void StoreRecord();

    static void SetUserName(const std::string& name);
    static void SetLoginDate(eng::UtcTime date);
    // Sets isDailyBonus once a whole day has passed since the last claim; returns the time left
    // until then (zero or negative once due).
    static std::chrono::system_clock::duration CheckDailyBonusDate();
    static void ResetDailyBonus();
    // The bookkeeping of a clear; runs over several frames.
    static eng::Routine StageClear(int star);
    static void ResetStageClearInfo();
    static void ResetStarBonusCount();
    static int GetNextStageID();
    static eng::Routine ResetEnding();
    // Clears the choice and spends the item from its wallet without waiting.
    static void UseHelpItem(HelpItem item);
    static bool IsJapaneseLanguage();

    // The record's fields for the --dump document (the password masked); null without a record.
    static eng::OrderedJson DumpRecord();
    // Back to a run that has not started: no record, run-time fields fresh (tests).
    static void ResetForTest();

private:
    // nowDate, or the clock when no login date has been set (a developer start past the title).
    static eng::UtcTime NowDate();

    static inline bool loginDateSet_ = false;
    // The unreadable date text last logged, so the check once a second logs it once.
    static inline std::string loggedBadDate_;
};
