/*
 * Drives the debug window through its own buttons and input field, then checks the flags, user
 * data, scene requests, backend state and log lines that follow. The base fixture logs in to a
 * sandboxed backend, makes a dialog canvas and opens the window on it. A derived fixture adds a
 * local HTTP server on a second thread, whose handler holds its reply until the test releases it,
 * so a test can act while a post is still waiting. Fields shared with that thread are guarded by
 * one mutex. User data, settings and config flags are static, so tests set the start values they
 * depend on.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "HomeScreenFixture.h"
#include "OpenPuzzleScreen.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Client.h"
#include "backend/GS2Data_MainStage.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/ShellUi.h"
#include "home/debug/DebugModal.h"
#include "platform/Settings.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleSceneUI.h"

namespace {

// The debug window on a dialog canvas, with a logged-in backend behind it.
class Home_Debug : public HomeScreenFixture {
protected:
    // The world comes from the base fixture, so the backend and the canvas are built after it. The
    // window is registered here because Open() instantiates it by name.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        RegisterDebugModal();
        backend.emplace(*world);
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
        canvas = ShellUi::CanvasRoot(*world, nullptr, "DialogCanvas", "UI", 30);
        // Settings outlive a test, and the ranking tests overwrite this address. The value found
        // here is what TearDown writes back.
        keptUrl = eng::GameSettings().GetString("rankingServerUrl");
    }
    void TearDown() override {
        eng::GameSettings().Set("rankingServerUrl", keptUrl);
        // The backend was built on the world, so it goes before the base fixture takes its own
        // state down.
        backend.reset();
        HomeScreenFixture::TearDown();
    }

    // Opened as the home screen opens it: the window's scale animation has ended.
    DebugModal* Open(eng::Object* parent) {
        // A failed instantiation and a prefab without the component both end as nullptr, which the
        // callers assert on.
        eng::Object* o = world->Instantiate("DebugModal", parent);
        DebugModal* modal = o ? o->GetComponent<DebugModal>() : nullptr;
        if (!modal) return nullptr;
        modal->Open();
        StepUntil([&] { return !modal->IsAnimating(); });
        return modal;
    }
    void Press(DebugModal* modal, const std::string& button) { Tap(*modal->windowRect.Get(), button); }
    // Reads the text from the label under the button, so the tests check what the player sees and
    // not just the flag.
    static std::string FallLabel(DebugModal* modal) {
        return modal->changeFall->gameObject().Find("Label")->GetComponent<eng::Text>()->text;
    }
    static int Logged(const std::string& part) {
        int n = 0;
        // The comparison adds 1 for a matching line, so a line that holds the text twice still
        // counts once.
        for (const std::string& line : Loggeer::logList) n += line.find(part) != std::string::npos;
        return n;
    }

    // Optional, so that it can be built after the world exists and destroyed before the world
    // goes.
    std::optional<BackendSandbox> backend;
    eng::Object* canvas = nullptr;
    std::string keptUrl;
};

TEST_F(Home_Debug, TheSideFallSwitchFlipsTheFlagAndItsLabel) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(FallLabel(modal), "FallSide False");
    Press(modal, "ChangeFall");
    EXPECT_TRUE(Config::BLOCK_FALL_SIDE);
    EXPECT_EQ(FallLabel(modal), "FallSide True");
    // The second press proves a toggle rather than a one-way switch, and it also leaves the static
    // flag as the test found it.
    Press(modal, "ChangeFall");
    EXPECT_FALSE(Config::BLOCK_FALL_SIDE);
    EXPECT_EQ(FallLabel(modal), "FallSide False");
}

TEST_F(Home_Debug, TheFlagButtonsMakeRewardsDueAndSwapTheLanguage) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    // The flag has to be off beforehand, or the press below would prove nothing.
    ASSERT_FALSE(UserData::DataBank->clearRewardFrag);
    Press(modal, "LeftRewardFrag");
    EXPECT_TRUE(UserData::DataBank->clearRewardFrag);
    UserData::DataBank->isDailyBonus = false;
    Press(modal, "DailyBonusButton");
    EXPECT_TRUE(UserData::DataBank->isDailyBonus);

    // Starts from a known language. Two presses then show a swap in both directions and end on
    // Japanese again.
    UserData::language = SystemLanguage::Japanese;
    Press(modal, "LanguageButton");
    EXPECT_EQ(UserData::language, SystemLanguage::English);
    Press(modal, "LanguageButton");
    EXPECT_EQ(UserData::language, SystemLanguage::Japanese);

    // Wired to nothing: pressing them changes nothing.
    UserDataBank before = *UserData::DataBank;
    // The record was copied by value, so a field changed by one of these presses shows up in the
    // comparison below. Scene requests are not part of the record and are checked separately.
    for (const char* dead : {"AddItemButton", "ChargeClearStar", "AdButton"}) Press(modal, dead);
    EXPECT_EQ(*UserData::DataBank, before);
    EXPECT_EQ(Requested(), SceneName::NONE);
}

TEST_F(Home_Debug, HomeAndReloadAskForTheirScreens) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    Press(modal, "HomeButton");
    EXPECT_EQ(Requested(), SceneName::HOME);
    // The first screen change is waited out, so that the reload is pressed when no load is
    // running.
    ASSERT_TRUE(StepUntil([&] { return !manager->isSceneLoading; }));
    Press(modal, "ReloadButton");
    EXPECT_EQ(Requested(), SceneName::PUZZLE);
}

TEST_F(Home_Debug, LifeAndJobQueueButtonsReachTheBackend) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    // The count is taken before the press and compared as a difference, so the test does not
    // depend on how many lives a new user starts with.
    int64_t lives = backend->Lives();
    Press(modal, "LifeLoseButton");
    backend->Step(5);
    EXPECT_EQ(backend->Lives(), lives - 1);

    // Counting requests from here shows that the press costs exactly one, whatever the login and
    // the earlier steps sent.
    int requests = backend->client()->requestCount;
    Press(modal, "JobQueueButton");
    backend->Step(5);
    EXPECT_EQ(backend->client()->requestCount, requests + 1);
    EXPECT_EQ(Logged("JobRun : no job"), 1) << "the empty queue ran once";
}

TEST_F(Home_Debug, TheStageNumberIsClampedAndBadTextIgnored) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    // The cache holds the cleared-stage counter once the backend has been read.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 3);
    // Three cleared stages make stage 4 the next one.
    ASSERT_EQ(UserData::GetNextStageID(), 4);
    eng::InputField* field = modal->windowRect->Find("StageInput")->GetComponent<eng::InputField>();
    struct Case {
        const char* text;
        int next;
    };
    // The rows run in order on the same state, so each builds on the one before. After "12", the
    // four texts "abc", "0", "-3" and "" must leave 12 in place. "999" must end at 480, and the
    // closing "1" shows that a valid number is still taken after that.
    const Case cases[] = {{"12", 12}, {"abc", 12},  {"0", 12},    {"-3", 12},
                          {"", 12},   {"480", 480}, {"999", 480}, {"1", 1}};
    for (const Case& c : cases) {
        field->SetText(c.text);
        EXPECT_EQ(UserData::GetNextStageID(), c.next) << c.text;
        // The record stores the last cleared stage, one below the next: typing 12 stores 11, and
        // typing 1 stores 0.
        EXPECT_EQ(UserData::DataBank->clearStage, c.next - 1) << c.text;
    }
}

TEST_F(Home_Debug, ClosingOnTheHomeScreenChangesNoGameStateAndEmptiesTheItemViews) {
    DebugModal* modal = Open(canvas);
    ASSERT_NE(modal, nullptr);
    // No puzzle scene is attached here, which is what sets this case apart from the one opened in
    // the puzzle.
    EXPECT_FALSE(modal->scene);
    // A child is planted first, so that the empty list after closing proves a removal.
    world->CreateObject("ItemView", modal->itemViewRoot.Get());
    Press(modal, "CloseButton");
    ASSERT_TRUE(StepUntil([&] { return !modal->gameObject().activeSelf(); }));
    EXPECT_TRUE(modal->itemViewRoot->children().empty());
    EXPECT_EQ(Requested(), SceneName::NONE);
}

// The puzzle screen's own debug button: it pauses, the window opens, closing plays on.
TEST_F(Home_Debug, OpenedFromThePuzzleClosingResumesPlay) {
    // Set before the puzzle screen is built and put back at the end, since the flag is static and
    // would reach later tests.
    UserData::debugMode = true;
    RegisterPuzzleScene();
    PuzzleScene* scene = nullptr;
    // Takes a callback for stepping frames and hands the opened scene back through its last
    // argument.
    OpenPuzzleScreen(
        *world, 1, [this] { Step(); }, scene);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(StepUntil([&] { return scene->gameState == GameState::PLAY; }));
    auto* modal = scene->ui->debugModal->GetComponent<DebugModal>();
    ASSERT_NE(modal, nullptr) << "the debug window, not the stand-in";
    Tap(scene->gameObject(), "HudCanvas/DebugButton");
    EXPECT_EQ(scene->gameState, GameState::POUSE);
    EXPECT_TRUE(modal->gameObject().activeSelf());
    // The window must know the scene it paused, because closing it has to resume that one.
    EXPECT_EQ(modal->scene.Get(), scene);
    ASSERT_TRUE(StepUntil([&] { return !modal->IsAnimating(); }));
    Press(modal, "CloseButton");
    EXPECT_EQ(scene->gameState, GameState::PLAY);
    UserData::debugMode = false;
}

// A loopback stand-in for the ranking service: it records the post and answers when released.
class Home_DebugRanking : public Home_Debug {
protected:
    // The order matters. The handler is registered before the server listens, the port is known
    // before the address is written, and the address and record are in place before the window
    // opens.
    void SetUp() override {
        Home_Debug::SetUp();
        // Runs on the server's thread. It copies the request under the mutex, then waits; waiting
        // gives the mutex up, so Arrived() and Release() can take it meanwhile. After ten seconds
        // the reply goes out even without a release.
        server.Post("/api/ranking/set", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex);
            body = req.body;
            params = req.params;
            arrived = true;
            // Bounded, so a broken client cannot hang the run.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content(reply, "application/json");
        });
        // One request a connection, so the client sees the end of each reply at once.
        server.set_keep_alive_max_count(1);
        // The system picks a free port, so parallel runs do not collide. A failed bind gives a
        // negative number.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // Listening blocks until the server is stopped, hence a thread of its own.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        eng::GameSettings().Set("rankingServerUrl", "http://127.0.0.1:" + std::to_string(port) + "/");
        // The name mixes non-ASCII letters, spaces, an ampersand and an equals sign, which would
        // all upset a form body if sent unencoded.
        UserData::DataBank->userName = "カオ & Co=1";
        UserData::DataBank->clearStage = 12;
        UserData::DataBank->totalClearStar = 30;
        UserData::DataBank->endingCount = 1;
        modal = Open(canvas);
        ASSERT_NE(modal, nullptr);
    }
    // Release comes first, or a handler still holding its reply would keep the stop and join
    // waiting for up to ten seconds. The thread is joined before the members it uses are
    // destroyed.
    void TearDown() override {
        Release();
        server.stop();
        thread.join();
        Home_Debug::TearDown();
    }
    // The flag changes under the mutex, so the handler cannot miss it between testing it and going
    // to sleep. It stays set: calling this before a request arrives means that the reply is not
    // held at all, and a second call does no harm.
    void Release() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }
    bool Arrived() {
        std::lock_guard lock(mutex);
        return arrived;
    }
    // Steps in real time, since the server answers on its own thread.
    bool StepFor(const std::function<bool()>& done, int seconds = 10) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the last step still counts when the time has
        // run out.
        return done();
    }
    // Long enough for a reply on the loopback to have come.
    void StepAWhile() {
        // A hundred steps with 2 ms between them take at least 200 ms of real time.
        for (int i = 0; i < 100; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool arrived = false;
    std::string reply = R"({"result": true})";
    std::string body;
    httplib::Params params;
    DebugModal* modal = nullptr;
};

TEST_F(Home_DebugRanking, ThePostReachesTheServerWithEncodedFields) {
    Release();
    Press(modal, "PostRankingButton");
    // Waits for the prefix both outcomes share, so a wrong result fails on the next line instead
    // of running out the time.
    ASSERT_TRUE(StepFor([&] { return Logged("通信 : ") > 0; }));
    EXPECT_EQ(Logged("通信 : True"), 1);
    std::lock_guard lock(mutex);
    // The escapes are the UTF-8 bytes of the name: カ becomes %E3%82%AB, a space %20, the ampersand
    // %26 and the equals sign %3D.
    EXPECT_EQ(body, "name=%E3%82%AB%E3%82%AA%20%26%20Co%3D1&clear_stage_level=12&clear_star_count=30&ending_count=1");
    // A raw ampersand in the name would split it and give a fifth field.
    EXPECT_EQ(params.size(), 4u);
    EXPECT_EQ(params.find("name")->second, "カオ & Co=1");
    EXPECT_EQ(params.find("clear_star_count")->second, "30");
}

TEST_F(Home_DebugRanking, AFalseReplyIsLoggedAndAFailureIsNot) {
    reply = R"({"result": false})";
    Release();
    modal->StartRoutine(modal->PostRanking());
    ASSERT_TRUE(StepFor([&] { return Logged("通信 : ") > 0; }));
    EXPECT_EQ(Logged("通信 : False"), 1);

    // Changed after the first result was logged, so the server's thread has finished reading the
    // old text. The release flag is still set, so this reply is not held either.
    reply = "<html>down</html>";
    // The handle is kept because a failure writes no result line to wait for; the end of the
    // routine is the signal.
    eng::RoutineHandle post = modal->StartRoutine(modal->PostRanking());
    ASSERT_TRUE(StepFor([&] { return !post.IsRunning(); }));
    EXPECT_EQ(Logged("通信 : "), 1) << "the service reported the failure; the window adds nothing";
}

TEST_F(Home_DebugRanking, ClosingStopsAPostStillWaitingAndNothingIsLogged) {
    eng::RoutineHandle post = modal->StartRoutine(modal->PostRanking());
    // Closing has to hit a post that is already in flight, so the test waits until the handler
    // holds the request.
    ASSERT_TRUE(StepFor([&] { return Arrived(); }));
    modal->Close();
    EXPECT_FALSE(post.IsRunning());
    // The reply is let go after the close, and the steps that follow give it time to arrive and be
    // logged if the routine were still alive.
    Release();
    StepAWhile();
    EXPECT_EQ(Logged("通信 : "), 0);
}

TEST_F(Home_DebugRanking, WithoutAServerAddressNothingIsSent) {
    eng::GameSettings().Set("rankingServerUrl", std::string());
    Release();
    eng::RoutineHandle post = modal->StartRoutine(modal->PostRanking());
    // The routine ends inside StartRoutine, before a single frame is stepped.
    EXPECT_FALSE(post.IsRunning());
    EXPECT_EQ(Logged("no ranking server address"), 1);
    StepAWhile();
    EXPECT_FALSE(Arrived());
}

}  // namespace
