#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FlowSupport.h"
#include "foundation/save/SaveData.h"
#include "gamebackend/Database.h"
#include "platform/Json.h"

namespace {

using namespace flow;
using Clock = std::chrono::steady_clock;

const char* const kSaveName = "DefaultCompany.PuzzleGame.savedata.json";

// The centre of the first object of that name the dump shows.
std::string At(const eng::Json& dump, const std::string& name) {
    const eng::Json* o = FindObject(dump["objects"], name);
    if (!o) return "0 0";
    return std::to_string((*o)["pos"][0].get<float>()) + " " + std::to_string((*o)["pos"][1].get<float>());
}

// The real executable on `dir`, killed with SIGKILL after `killAfter` (never when zero). True
// when it ended by itself with 0.
bool RunGame(const TempDir& dir, int frames, Clock::duration killAfter) {
    const std::string data = "dataDir=" + dir.path.string(), taps = dir / "taps.txt",
                      frameText = std::to_string(frames);
    std::vector<std::string> args = {PUZZLE_GAME_EXE, "--headless",
                                     "--frames",      frameText,
                                     "--input",       taps,
                                     "--set",         data,
                                     "--set",         "seed=7",
                                     "--set",         "language=ja",
                                     "--set",         "backendLatencyFrames=2"};
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen((dir / "stderr.txt").c_str(), "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (killAfter > Clock::duration::zero()) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The account id in the save file, "" for a file without one; fails when the file is unreadable.
std::string SavedAccount(const TempDir& dir) {
    const std::string bytes = ReadFile(dir / kSaveName);
    SaveData::Dictionary pairs;
    const std::string fault = SaveData::SaveDataBase::ReadDocument(bytes, pairs);
    EXPECT_EQ(fault, "") << "the save file reads";
    auto record = pairs.find("UserDataSave");
    if (record == pairs.end()) return "";
    auto j = eng::ParseJson(record->second);
    EXPECT_TRUE(j && j->is_object()) << "the player record reads";
    return j && j->is_object() ? j->value("gs2UserID", "") : "";
}

std::string IntegrityOf(const std::string& file) {
    gamebackend::Database db;
    std::string error;
    if (!db.Open(file, &error)) return "cannot open: " + error;
    gamebackend::Query q(db, "PRAGMA integrity_check");
    return q.Next() ? q.Text(0) : "no answer";
}

TEST(Flows_Crash, KilledWhileSavingTheGameKeepsItsLastGoodSaveAndASoundDatabase) {
    // The road of a new player (title, the terms, a new account, its story, the first stage),
    // read once: each tap at the centre the dump shows for its target.
    const std::vector<std::pair<int, std::string>> road = {{851, "TermsItem"},    {855, "PrivacyItem"},
                                                           {859, "AcceptButton"}, {890, "btn2"},
                                                           {1001, "okButton"},    {1201, "SkipButton"}};
    Device device;
    device.Run(599);
    device.Tap(600, 540, 960);
    std::string taps = "600 down 540 960\n601 up 540 960\n";
    for (const auto& [frame, name] : road) {
        device.Run(frame - 1);
        const std::string at = At(device.Dump(), name);
        device.Tap(frame, name);
        taps += std::to_string(frame) + " down " + at + "\n" + std::to_string(frame + 1) + " up " + at + "\n";
        if (name == "SkipButton") {
            ASSERT_EQ(device.Scene(), "ADV");
        }
    }

    // Every screen change on it saves the file and talks to the backend; the quit saves again.
    TempDir dir;
    std::ofstream(dir / "taps.txt") << taps;
    const auto started = Clock::now();
    ASSERT_TRUE(RunGame(dir, 1500, {})) << ReadFile(dir / "stderr.txt");
    const auto whole = Clock::now() - started;
    const std::string account = SavedAccount(dir);
    ASSERT_FALSE(account.empty()) << "the first run made an account";

    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int64_t> point(0,
                                                 std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    for (int kill = 0; kill < 8; ++kill) {
        const auto after = std::chrono::microseconds(1 + point(rng));
        RunGame(dir, 1500, after);
        SCOPED_TRACE("killed after " + std::to_string(after.count()) + " us");
        EXPECT_EQ(SavedAccount(dir), account) << "the last good save is still there";
        EXPECT_EQ(IntegrityOf(dir / "backend.sqlite"), "ok");
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    // And the game goes on from what the kills left: the same player, no temporary left over.
    ASSERT_TRUE(RunGame(dir, 1500, {})) << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(SavedAccount(dir), account);
    EXPECT_EQ(IntegrityOf(dir / "backend.sqlite"), "ok");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

}  // namespace
