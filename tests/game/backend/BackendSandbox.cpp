/*
 * Places the client and the data bank in a test's world and turns their frame-by-frame routines
 * into plain calls, by stepping the world until each routine ends. Settings and the master data
 * hook are changed before the client is created and put back after it is gone. Login comes before
 * the grants and counters, since it signs the player in and creates the caches they refresh.
 */
#include "BackendSandbox.h"

#include <gtest/gtest.h>

#include "foundation/save/UserData.h"
#include "foundation/support/Config.h"
#include "platform/Settings.h"

BackendSandbox::BackendSandbox(eng::World& world, int latencyFrames, std::string database, Grants grants)
    : world_(world) {
    // The hook is static and outlives any one sandbox, so it is cleared first; with Grants::Earned
    // it then stays empty.
    GS2Client::adjustMasterDataForTest = nullptr;
    if (grants == Grants::Free)
        GS2Client::adjustMasterDataForTest = [](gamebackend::MasterData& master) {
            for (auto& [name, space] : master.exchanges)
                for (auto& [rate, model] : space.rates) model.earnedBy.clear();
        };
    eng::Settings& settings = eng::GameSettings();
    // Read before the two Set calls below overwrite them, as the destructor needs the old values.
    keptDatabase_ = settings.GetString("backendDatabase");
    keptLatency_ = settings.GetInt("backendLatencyFrames");
    settings.Set("backendDatabase", database);
    settings.Set("backendLatencyFrames", latencyFrames);
    Start();
}

BackendSandbox::~BackendSandbox() {
    // The client and bank go while the test's own settings still stand; the old values return
    // afterwards.
    Stop();
    GS2Client::adjustMasterDataForTest = nullptr;
    eng::GameSettings().Set("backendDatabase", keptDatabase_);
    eng::GameSettings().Set("backendLatencyFrames", keptLatency_);
}

void BackendSandbox::Start() {
    client_ = eng::HandleOf(world_.CreateObject("GS2Client")->AddComponent<GS2Client>());
    bank_ = eng::HandleOf(world_.CreateObject("GS2DataBank")->AddComponent<GS2DataBank>());
    EXPECT_NE(client_->Backend(), nullptr) << "the service is set up from the shipped settings";
}

void BackendSandbox::Stop() {
    // Going through the handles lets Stop run again, as when the destructor follows a test's own
    // Stop, without destroying anything twice.
    if (GS2Client* c = client_.Get()) world_.DestroyImmediate(&c->gameObject());
    if (GS2DataBank* b = bank_.Get()) world_.DestroyImmediate(&b->gameObject());
}

void BackendSandbox::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step();
}

// The check comes before the step, so a routine that finishes as it starts takes 0 frames and one
// that needs a single world step takes 1. Start must have been called, because the routine runs on
// the client.
int BackendSandbox::Run(eng::Routine routine, int maxFrames) {
    eng::RoutineHandle handle = client_->StartRoutine(std::move(routine));
    for (int frames = 0; frames <= maxFrames; ++frames) {
        if (!handle.IsRunning()) return frames;
        world_.Step();
    }
    ADD_FAILURE() << "the routine did not end in " << maxFrames << " frames";
    return -1;
}

LoginState BackendSandbox::NewPlayer(eng::World& world, std::optional<BackendSandbox>& backend) {
    world.CreateObject("UserData")->AddComponent<UserData>();
    UserData::InitializeUserData();
    UserData::DataBank->gs2UserID.clear();
    UserData::DataBank->gs2Passward.clear();
    // emplace first destroys a sandbox already held here, so its settings are put back before the
    // new one saves them.
    backend.emplace(world);
    return backend->Login();
}

LoginState BackendSandbox::Login(std::string* text) {
    Run(GS2Client::CreateGS2Client());
    // Stays at Process if the callback is never called, which counts as no success below.
    LoginState outcome = LoginState::Process;
    Run(GS2Client::CreateAndLoginAction([&](LoginState state, const std::string& said) {
        outcome = state;
        if (text) *text = said;
    }));
    // The caches are created even after a failed login, but filled only after a successful one.
    bank_->Initialize();
    if (outcome == LoginState::Success || outcome == LoginState::SuccessNewUser) Run(GS2DataBank::UpdateAllData());
    return outcome;
}

void BackendSandbox::Grant(const std::string& rate, int count) {
    // Counted because the callback must report exactly once; a flag alone would not show a second
    // call.
    int calls = 0;
    bool granted = false;
    Run(GS2Client::AddReward(
        [&](bool ok) {
            ++calls;
            granted = ok;
        },
        rate, count));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(granted) << rate;
}

// With 3 held, a value of 5 counts up by 2; with 5 held, a value of 3 resets to 0 and counts up by
// 3; an equal value changes nothing and just refreshes the cache. Any counter but the clear
// counter is reset as the star counter.
void BackendSandbox::SetCounter(const std::string& counter, int value) {
    const bool clear = counter == GS2Data_MainStage::kClearCounter;
    int held = 0;
    Run(GS2Client::GetLimitCounter([&](const GS2Client::CounterRecord& r) { held = static_cast<int>(r.result->count); },
                                   GS2Data_MainStage::kLimitNamespace, GS2Data_MainStage::kLimitName, counter));
    // Counted up from where it stands, as clears count it; only a way down needs the reset.
    if (value < held) {
        Grant(clear ? "ResetMainStage" : "ResetClearStar");
        held = 0;
    }
    if (value > held) {
        bool counted = false;
        Run(GS2Client::LimitCountUp([&](const GS2Client::CounterRecord&) { counted = true; },
                                    GS2Data_MainStage::kLimitNamespace, GS2Data_MainStage::kLimitName, counter,
                                    value - held, clear ? Config::STAGE_RELEASE : Config::STAR_BONUS));
        EXPECT_TRUE(counted) << counter << " to " << value;
    }
    // Needed even when nothing was counted, so that the cache agrees with the service on return.
    Run(GS2Data_MainStage::UpdateData());
}

int64_t BackendSandbox::Balance(const std::string& wallet) {
    // -1 means the read brought no result, which keeps a failed read apart from an empty wallet's
    // 0.
    int64_t balance = -1;
    Run(GS2Client::GetWallet(
        [&](const GS2Client::WalletRecord& record) {
            if (record.result) balance = record.result->paid + record.result->free;
        },
        wallet));
    return balance;
}

int64_t BackendSandbox::Lives() {
    int64_t lives = -1;
    Run(GS2Client::GetLife([&](const GS2Client::StaminaRecord& record) {
        if (record.result) lives = record.result->value;
    }));
    return lives;
}
