/*
 * Exercises the player record from its creation to its use in play. InitializeUserData loads the
 * record from the save store or makes a new one, and the tests then change it through the static
 * calls of UserData and check the record, the store, the file and an in-process backend. Tests
 * that need no saved record put an empty one in DataBank themselves. Time passes only when a test
 * moves the sandbox clock, and routines and requests advance with the frames stepped by the test.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "SaveSandbox.h"
#include "backend/BackendSandbox.h"
#include "core/World.h"
#include "foundation/save/DateText.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Config.h"

namespace {

using namespace std::chrono_literals;

// Holds what a test needs around the player component. Members are destroyed in reverse order, so
// the sandbox, declared first, outlasts the world and the backend.
struct Foundation_UserData : ::testing::Test {
    SaveSandbox sandbox;
    eng::World world;
    // Belongs to its object in the world and is no longer valid once that object is destroyed.
    UserData* user = nullptr;
    std::optional<BackendSandbox> backend;

    void SetUp() override {
        eng::World::SetCurrent(&world);
        user = world.CreateObject("UserData")->AddComponent<UserData>();
    }
    void TearDown() override {
        // The backend was built on this world, so it goes first, while the world is still current.
        backend.reset();
        eng::World::SetCurrent(nullptr);
    }

    // The backend in process, logged in with a new account kept in the record.
    void ConnectBackend(int latencyFrames = 0) {
        // The login writes the new account into the record, so the tests fill DataBank before they
        // call this.
        backend.emplace(world, latencyFrames);
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
    }

    // Runs a routine on the player's object; the frames it took.
    int RunToEnd(eng::Routine routine) {
        // A routine runs up to its first wait as soon as it is started, so a result of 0 would
        // mean that it never waited. The limit of 100 frames turns a routine that does not end
        // into a failed check instead of a hang.
        eng::RoutineHandle handle = user->StartRoutine(std::move(routine));
        int frames = 0;
        while (handle.IsRunning() && frames < 100) {
            world.Step();
            ++frames;
        }
        EXPECT_FALSE(handle.IsRunning());
        return frames;
    }
    // DataBank must hold a record before this is called.
    UserDataBank& Record() { return *UserData::DataBank; }
    // For well-formed times only, since the parse result is used without a check.
    eng::UtcTime At(const char* iso) { return *eng::ParseIsoUtc(iso); }
};

TEST_F(Foundation_UserData, FirstStartMakesANewPlayerAndSavesItAtOnce) {
    UserData::InitializeUserData();
    ASSERT_TRUE(UserData::DataBank);
    EXPECT_TRUE(sandbox.LoggedLine("<color=red>New User</color>"));
    // A copy, because the second start below replaces the record and the two are compared.
    const UserDataBank first = Record();
    EXPECT_TRUE(first.newPlayer);
    EXPECT_TRUE(first.isDailyBonus);
    EXPECT_TRUE(first.isVibration);
    EXPECT_FALSE(first.agreements || first.clearRewardFrag || first.muteSE || first.muteBGM);
    EXPECT_EQ(first.clearStage + first.endingCount + first.clearStar + first.totalClearStar, 0);
    ASSERT_EQ(first.userName.size(), 12u);
    EXPECT_EQ(first.userName.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos);
    EXPECT_EQ(first.dailyBonusDate, "2026-12-25T10:00:00Z") << "a day ago, so the first bonus is due";
    EXPECT_TRUE(std::filesystem::exists(sandbox.SaveFile())) << "written before any screen shows";

    // The next start reads the same record and makes no new one.
    sandbox.Restart();
    // The first start has logged its "New User" line already. Without clearing the log, the check
    // below would find that one.
    Loggeer::ResetForTest();
    UserData::InitializeUserData();
    // The whole record is compared, with its generated name, which can match only if it came from
    // the file.
    EXPECT_EQ(Record(), first);
    EXPECT_FALSE(sandbox.LoggedLine("New User"));
}

TEST_F(Foundation_UserData, TwoNewPlayersGetDifferentNames) {
    EXPECT_NE(UserData::NewUserData().userName, UserData::NewUserData().userName);
}

TEST_F(Foundation_UserData, ARecordMissingMembersIsReadNotReplaced) {
    // Just two of the 17 members are present. Making a new player here would lose the stored
    // account.
    SaveData::SetString("UserDataSave", R"({"gs2UserID":"account","userName":"old"})");
    SaveData::Save();
    sandbox.Restart();
    UserData::InitializeUserData();
    EXPECT_FALSE(sandbox.LoggedLine("New User"));
    EXPECT_EQ(Record().gs2UserID, "account");
    EXPECT_EQ(Record().userName, "old");
    EXPECT_FALSE(Record().isVibration) << "an empty record's default, not a new player's";
}

TEST_F(Foundation_UserData, ACorruptSaveStartsANewPlayerAndKeepsTheOldFile) {
    SaveSandbox::Write(sandbox.SaveFile(), "\xEF\xBB\xBFtruncated");
    UserData::InitializeUserData();
    EXPECT_TRUE(sandbox.LoggedLine("<color=red>New User</color>"));
    ASSERT_EQ(sandbox.OtherFiles().size(), 1u);
    EXPECT_EQ(SaveSandbox::Read(sandbox.folder() / sandbox.OtherFiles()[0]), "\xEF\xBB\xBFtruncated");

    const std::string name = Record().userName;
    // The name was generated for the new player, so finding it again after a restart shows that
    // the replacement file was written and can be read.
    sandbox.Restart();
    UserData::InitializeUserData();
    EXPECT_EQ(Record().userName, name) << "the new file is whole and readable";
}

TEST_F(Foundation_UserData, APlayerRecordThatIsNotAnObjectKeepsTheFileAndStartsANewPlayer) {
    // The document reads, the record inside does not: it still holds the account.
    for (const char* record : {R"({"gs2UserID":"account-1","gs2Passward":"secret-1")", "[1,2]", "null", "\"x\""}) {
        SCOPED_TRACE(record);
        sandbox.Restart();
        std::filesystem::remove_all(sandbox.folder());
        std::filesystem::create_directories(sandbox.folder());
        SaveData::SetString("BuyStateData", "{}");
        SaveData::SetString("UserDataSave", record);
        ASSERT_TRUE(SaveData::Save());
        // Kept for comparison: the file set aside has to match it byte for byte, other keys
        // included.
        const std::string bytes = SaveSandbox::Read(sandbox.SaveFile());
        sandbox.Restart();
        Loggeer::ResetForTest();

        UserData::InitializeUserData();
        EXPECT_TRUE(sandbox.LoggedLine("<color=red>New User</color>"));
        ASSERT_EQ(sandbox.OtherFiles(),
                  std::vector<std::string>{"DefaultCompany.PuzzleGame.savedata.json.corrupt-20261226T100000Z"});
        EXPECT_EQ(SaveSandbox::Read(sandbox.folder() / sandbox.OtherFiles()[0]), bytes);
        EXPECT_TRUE(sandbox.ErrorMentions("the player record is not a JSON object"));
        EXPECT_FALSE(SaveData::ContainsKey("BuyStateData")) << "the whole file went aside";
        // The new player's file is a new file; the old one is untouched.
        EXPECT_NE(SaveSandbox::Read(sandbox.SaveFile()), bytes);
    }
}

TEST_F(Foundation_UserData, TheSavedMutesReachTheSoundOptions) {
    SoundManager* sound = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
    UserDataBank saved;
    saved.muteSE = true;
    saved.userName = "muted";
    SaveData::SetClass("UserDataSave", saved);
    // The SoundManager exists by now, so loading the record can pass the mutes on to it. Only
    // muteSE is set, which would show up two swapped flags.
    UserData::InitializeUserData();
    EXPECT_TRUE(sound->soundOption.muteSE);
    EXPECT_FALSE(sound->soundOption.muteBGM);
}

TEST_F(Foundation_UserData, TheLanguageIsChosenAtEveryStart) {
    struct Case {
        const char* system;
        const char* setting;
        bool japanese;
    };
    // "system" follows the device, where a language other than Japanese gives English. "ja" and
    // "en" override the device. An unknown setting such as "de" falls back to the device, which is
    // Japanese in the last row.
    for (Case c : {Case{"ja", "system", true}, Case{"en", "system", false}, Case{"fr", "system", false},
                   Case{"en", "ja", true}, Case{"ja", "en", false}, Case{"ja", "de", true}}) {
        SCOPED_TRACE(std::string(c.system) + " / " + c.setting);
        sandbox.device().SetLanguage(c.system);
        eng::GameSettings().Set("language", std::string(c.setting));
        UserData::InitializeUserData();
        EXPECT_EQ(UserData::IsJapaneseLanguage(), c.japanese);
        EXPECT_EQ(UserData::language, c.japanese ? SystemLanguage::Japanese : SystemLanguage::English);
    }
    EXPECT_TRUE(sandbox.ErrorMentions("\"de\"")) << "an unknown setting is named";
}

TEST_F(Foundation_UserData, StageClearRaisesTheRewardAndTheEndingOnTheBackendCount) {
    struct Case {
        const char* what;
        int before;
        bool countUpFails;
        bool reward;
        bool ending;
    };
    // The flags depend on the count after the clear: 19 becomes 20 and raises the reward, 20
    // becomes 21 and raises nothing, 479 becomes 480 and raises both. In the refused rows the
    // count stays at 20 or 480. No flag may rise there, or a reward already given for that number
    // would come again.
    const Case cases[] = {
        {"19th clear", 18, false, false, false},
        {"20th clear", 19, false, true, false},
        {"21st clear", 20, false, false, false},
        {"40th clear", 39, false, true, false},
        {"last stage", 479, false, true, true},
        {"refused at an old 20", 20, true, false, false},
        {"refused at an old 480", 480, true, false, false},
    };
    UserData::DataBank = UserDataBank{};
    ConnectBackend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record and the flags are static and the rows share one test, so each row has to
        // start them anew.
        UserData::ResetForTest();
        UserData::DataBank = UserDataBank{};
        // Starts as true so that the check below can see the clear lower it.
        UserData::hellStageFlag = true;
        // The service holds the counts and the cache has read them; at 480 the service refuses
        // the count-up by itself.
        backend->SetCounter(GS2Data_MainStage::kClearCounter, c.before);
        backend->SetCounter(GS2Data_MainStage::kStarCounter, 5);
        // Below the limit the service would accept the count-up, so its next such call is made to
        // fail.
        if (c.countUpFails && c.before < Config::STAGE_RELEASE)
            backend->service().FailNthCall(gamebackend::Operation::CountUp, 1, gamebackend::ErrorKind::Unavailable);
        Record().totalClearStar = 10;

        // Starting the routine runs it to its first wait, which comes before any change to the
        // record.
        eng::RoutineHandle clear = user->StartRoutine(UserData::StageClear(2));
        EXPECT_EQ(Record().clearStage, 0) << "the first step waits a frame";
        for (int i = 0; i < 10 && clear.IsRunning(); ++i) world.Step();
        EXPECT_FALSE(clear.IsRunning());

        EXPECT_EQ(Record().clearStage, 1) << "the local count runs regardless";
        EXPECT_EQ(Record().clearStar, 2);
        EXPECT_EQ(Record().totalClearStar, 12);
        // 5 before and 2 now, in the refused rows too. Only the first count-up call is made to
        // fail, so the clear count has to be sent before the stars.
        EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 7);
        EXPECT_EQ(Record().clearRewardFrag, c.reward);
        EXPECT_EQ(UserData::ending, c.ending);
        EXPECT_FALSE(UserData::hellStageFlag);
        EXPECT_TRUE(UserData::hellRewardFlag);
    }
}

TEST_F(Foundation_UserData, ResetEndingStartsTheNextPassAfterTheCounterReset) {
    UserData::DataBank = UserDataBank{};
    // Two frames a request.
    ConnectBackend(1);
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 480);
    Record().endingCount = 1;
    Record().clearStage = 480;
    Record().clearRewardObtainedID = 4;
    UserData::ending = true;
    // With 480 clears the next stage stays at 480 and does not become 481.
    EXPECT_EQ(UserData::GetNextStageID(), 480);

    // The local part of the reset is done before the first wait, so it shows without a single
    // frame. The cached backend count keeps its old value until the reply arrives.
    eng::RoutineHandle reset = user->StartRoutine(UserData::ResetEnding());
    EXPECT_FALSE(UserData::ending);
    EXPECT_EQ(Record().endingCount, 2);
    EXPECT_EQ(Record().clearStage, 0);
    EXPECT_EQ(Record().clearRewardObtainedID, 0);
    EXPECT_TRUE(reset.IsRunning()) << "waits for the backend reset";
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 480);
    for (int i = 0; i < 10 && reset.IsRunning(); ++i) world.Step();
    EXPECT_FALSE(reset.IsRunning());
    // The count is back at 0, so the next stage is 1.
    EXPECT_EQ(UserData::GetNextStageID(), 1);
}

TEST_F(Foundation_UserData, TheDailyBonusComesBackAfterExactlyOneDay) {
    UserData::InitializeUserData();
    sandbox.clock().Set(At("2026-12-26T10:00:00Z"));
    UserData::SetLoginDate(sandbox.clock().Now());
    EXPECT_TRUE(sandbox.LoggedLine("2026-12-26T10:00:00Z"));
    // Taking the bonus lowers the flag and stores the current time, from which the next day is
    // counted.
    UserData::ResetDailyBonus();
    EXPECT_FALSE(Record().isDailyBonus);
    EXPECT_EQ(Record().dailyBonusDate, "2026-12-26T10:00:00Z");

    // This is 23:59:59 after the bonus, so one second is left and the flag stays down.
    sandbox.clock().Set(At("2026-12-27T09:59:59Z"));
    world.Step();  // the clock is read once a frame
    EXPECT_EQ(UserData::nowDate, sandbox.clock().Now());
    EXPECT_EQ(UserData::CheckDailyBonusDate(), std::chrono::system_clock::duration(1s));
    EXPECT_FALSE(Record().isDailyBonus);

    sandbox.clock().Advance(1s);
    world.Step();
    // Exactly 24 hours are enough: nothing is left to wait, and the same call that reports this
    // raises the flag.
    EXPECT_EQ(UserData::CheckDailyBonusDate(), std::chrono::system_clock::duration(0s));
    EXPECT_TRUE(Record().isDailyBonus);
}

TEST_F(Foundation_UserData, OlderDateFormsAreReadAndAnUnreadableOneMeansTheBonusIsDue) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr: unreadable
    };
    // 12/25 and 25/12 give the same date, since 25 can only be the day. On the twelve-hour clock
    // 10 PM becomes 22:00 and 12:30 AM becomes 00:30. An impossible value such as 30 February, or
    // hour 13 with PM, is refused and not carried over into the next day.
    for (Case c :
         {Case{"2026-12-25T10:00:00Z", "2026-12-25T10:00:00Z"}, Case{"2026/12/25 10:00:00", "2026-12-25T10:00:00Z"},
          Case{"2026/1/5 9:03:04", "2026-01-05T09:03:04Z"}, Case{"12/25/2026 10:00:00", "2026-12-25T10:00:00Z"},
          Case{"12/25/2026 10:00:00 PM", "2026-12-25T22:00:00Z"},
          Case{"12/25/2026 12:30:00 AM", "2026-12-25T00:30:00Z"}, Case{"25/12/2026 10:00:00", "2026-12-25T10:00:00Z"},
          Case{"25.12.2026 10:00:00", "2026-12-25T10:00:00Z"}, Case{"", nullptr}, Case{"yesterday", nullptr},
          Case{"2026/02/30 10:00:00", nullptr}, Case{"12/25/2026 13:00:00 PM", nullptr}}) {
        SCOPED_TRACE(c.text);
        auto parsed = DateText::Parse(c.text);
        if (c.iso) {
            ASSERT_TRUE(parsed);
            EXPECT_EQ(DateText::Format(*parsed), c.iso);
        } else {
            EXPECT_FALSE(parsed);
        }
    }

    UserData::InitializeUserData();
    UserData::SetLoginDate(At("2026-12-26T10:00:00Z"));
    // Lowered by hand, so that the flag found up below was raised by the check on the unreadable
    // date.
    Record().isDailyBonus = false;
    Record().dailyBonusDate = "25/25/2026 99:00";
    sandbox.errors.clear();
    EXPECT_NO_THROW(UserData::CheckDailyBonusDate());
    // Called a second time because a screen may ask again and again; only the first call may log.
    EXPECT_NO_THROW(UserData::CheckDailyBonusDate());
    EXPECT_TRUE(Record().isDailyBonus);
    EXPECT_EQ(sandbox.errors.size(), 1u) << "logged once, not once a second";
}

TEST_F(Foundation_UserData, PausingSavesTheRecordAndResumingDoesNot) {
    UserData::InitializeUserData();
    // Reset() drops the store in memory, so the name is read from the file. Without it a value
    // that was stored but never written would look saved.
    auto storedName = [&] {
        SaveData::Reset();
        return SaveData::GetClass<UserDataBank>("UserDataSave")->userName;
    };
    UserData::SetUserName("resumed");
    // The argument false means resuming. The file still holds the generated name from the first
    // start.
    world.SendApplicationPause(false);
    EXPECT_NE(storedName(), "resumed");

    UserData::SetUserName("paused");
    world.SendApplicationPause(true);
    EXPECT_EQ(storedName(), "paused");

    UserData::SetUserName("quit");
    world.SendApplicationQuit();
    EXPECT_EQ(storedName(), "quit");
}

TEST_F(Foundation_UserData, StoreRecordRefreshesTheStoreWithoutWritingTheFile) {
    UserData::InitializeUserData();
    const std::string onDisk = SaveSandbox::Read(sandbox.SaveFile());
    Record().clearStage = 9;
    // The record passes through two stages on its way out: into the store in memory, then into the
    // file. This call does the first alone, so the store has stage 9 while the file keeps its old
    // bytes.
    UserData::StoreRecord();
    EXPECT_EQ(SaveData::GetClass<UserDataBank>("UserDataSave")->clearStage, 9);
    EXPECT_EQ(SaveSandbox::Read(sandbox.SaveFile()), onDisk);
}

TEST_F(Foundation_UserData, AHelpItemIsClearedAndSpentFromItsWallet) {
    struct Case {
        HelpItem item;
        size_t index;
        const char* wallet;
    };
    UserData::DataBank = UserDataBank{};
    ConnectBackend();
    gamebackend::Client& service = backend->service();
    for (Case c : {Case{HelpItem::Rocket, 0, "kongousyo"}, Case{HelpItem::Bomb, 1, "bomb"},
                   Case{HelpItem::Mirror, 2, "magicStone"}}) {
        SCOPED_TRACE(c.wallet);
        // The grant leaves one item in the wallet, so a balance of 0 afterwards means that exactly
        // one was spent.
        backend->Grant(std::string("Reward_") + c.wallet + "1");
        const uint64_t withdrawals = service.CallCount(gamebackend::Operation::Withdraw);
        // All three are switched on, so clearing the wrong one would show as well as clearing
        // none.
        UserData::useHelpItem = {true, true, true};
        UserData::UseHelpItem(c.item);
        std::array<bool, 3> expected{true, true, true};
        expected[c.index] = false;
        EXPECT_EQ(UserData::useHelpItem, expected);
        // The flag has changed already, but the withdrawal is a request to the backend and needs
        // frames to be carried out.
        backend->Step(3);
        ASSERT_EQ(service.CallCount(gamebackend::Operation::Withdraw), withdrawals + 1);
        EXPECT_EQ(backend->Balance(c.wallet), 0) << "one taken from its wallet";
    }

    const uint64_t withdrawals = service.CallCount(gamebackend::Operation::Withdraw);
    UserData::useHelpItem = {true, true, true};
    // A value outside the enum has no flag and no wallet, so nothing may change and no request may
    // be sent.
    UserData::UseHelpItem(static_cast<HelpItem>(3));
    EXPECT_EQ(UserData::useHelpItem, (std::array<bool, 3>{true, true, true}));
    backend->Step(3);
    EXPECT_EQ(service.CallCount(gamebackend::Operation::Withdraw), withdrawals);

    // The bomb wallet is empty now: the service refuses the spend.
    UserData::UseHelpItem(HelpItem::Bomb);
    backend->Step(3);
    EXPECT_FALSE(UserData::useHelpItem[1]) << "the board places the item either way";
    EXPECT_TRUE(sandbox.ErrorMentions("bomb"));
}

TEST_F(Foundation_UserData, OneUserDataPerRunOutsideEveryScreen) {
    eng::Object* copy = world.CreateObject("copy");
    // The component finds that there is an instance already and removes itself, leaving its object
    // and the first instance in place.
    copy->AddComponent<UserData>();
    EXPECT_EQ(copy->GetComponent<UserData>(), nullptr) << "the second one removes itself";
    EXPECT_EQ(UserData::Instance(), user);

    // One made inside a screen leaves it, so the screen's end does not take it along.
    world.Destroy(&user->gameObject());
    // Destruction is completed by a step. The old instance has to be gone before the next
    // component is added, or that one would remove itself.
    world.Step();
    eng::Object* screen = world.CreateObject("screen");
    eng::Object* nested = world.CreateObject("nested", screen);
    UserData* second = nested->AddComponent<UserData>();
    world.Step();
    EXPECT_EQ(nested->parent(), nullptr);
    // Destroying an object takes its children along. The nested one has no parent by now, so its
    // component survives.
    world.Destroy(screen);
    world.Step();
    EXPECT_EQ(UserData::Instance(), second);
}

TEST_F(Foundation_UserData, TheDumpShowsTheRecordWithoutThePassword) {
    EXPECT_TRUE(UserData::DumpRecord().is_null());
    UserData::InitializeUserData();
    Record().gs2Passward = "secret-password";
    const eng::OrderedJson dump = UserData::DumpRecord();
    EXPECT_EQ(dump["userName"], Record().userName);
    // The password is masked and its member stays, so the dump still counts 17 members.
    EXPECT_EQ(dump["gs2Passward"], "***");
    EXPECT_EQ(dump.size(), 17u);
    EXPECT_EQ(dump.begin().key(), "gs2UserID");
}

TEST_F(Foundation_UserData, WithoutARecordNothingIsTouched) {
    // Without a record or a backend the count is taken as 0, which leads to stage 1.
    EXPECT_EQ(UserData::GetNextStageID(), 1) << "an empty cache: the first stage";
    EXPECT_NO_THROW(UserData::ResetDailyBonus());
    EXPECT_NO_THROW(UserData::CheckDailyBonusDate());
    EXPECT_NO_THROW(UserData::SetUserName("x"));
    // There is no record to store, so not even an empty file may appear.
    UserData::Save();
    EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFile()));
    // The single frame is the wait at the start of StageClear. After it the routine finds no
    // record, logs the error and ends, with no backend connected in this test.
    EXPECT_EQ(RunToEnd(UserData::StageClear(3)), 1);
    EXPECT_TRUE(sandbox.ErrorMentions("no player record"));
}

}  // namespace
