#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;

// 481 is past the last stage: no row, the path a player who clears the last row takes.
TEST(Flows_Exit, AStageThatCannotBeSetUpGoesHomeAndTheRunEndsCleanly) {
    TempDir dir;
    std::string args =
        "--headless --frames 600 --scene PUZZLE --stage 481 --set seed=7 --set dataDir=" + dir.path.string() +
        " --dump " + (dir / "out.json");
    // Under the sanitizers a handle released once too often shows here, at the exit.
    ASSERT_EQ(RunGame(args, dir), 0) << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(ReadDump(dir / "out.json").value("scene", ""), "HOME");
    std::string log = ReadFile(dir / "stdout.txt") + ReadFile(dir / "stderr.txt");
    EXPECT_NE(log.find("no stage row 481"), std::string::npos) << log;
}

extern "C" char** environ;

// The real executable, running headless without a frame limit until a signal ends it.
class Running {
public:
    Running(const TempDir& dir, const std::vector<std::string>& args) {
        std::vector<std::string> all{PUZZLE_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (dir / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Running() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    bool started() const { return pid_ > 0; }
    void Send(int signal) const { kill(pid_, signal); }
    // The exit code, -1 when a signal ended the process, -2 when it had not ended in time.
    int Wait(std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -2;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Polls for up to `limit`; true once `done` holds.
template <class F>
bool Eventually(F done, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// An interrupt or a termination is a request to quit: the quit save runs, then the game exits as
// it does when its window is closed.
TEST(Flows_Exit, ASignalToQuitSavesThenEndsTheRunNormally) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir;
        const std::filesystem::path save = dir.path / "DefaultCompany.PuzzleGame.savedata.json";
        Running game(dir, {"--headless", "--scene", "HOME", "--set", "seed=7", "--set", "dataDir=" + dir.path.string(),
                           "--dump", dir / "out.json"});
        ASSERT_TRUE(game.started());
        // The new record and the change to home both write the save; once home is up nothing
        // does. Take the file away until it stays away, so only the quit can bring it back.
        bool settled = Eventually(
            [&] {
                if (!std::filesystem::exists(save)) return false;
                std::filesystem::remove(save);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return !std::filesystem::exists(save);
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(settled) << ReadFile(dir / "stderr.txt");

        game.Send(signal);
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(dir / "stderr.txt");
        EXPECT_TRUE(std::filesystem::exists(save)) << "the quit save ran";
        eng::Json dump = ReadDump(dir / "out.json");
        ASSERT_TRUE(dump.is_object()) << "the run ended as it does on a quit, dump and all";
        EXPECT_EQ(dump.value("scene", ""), "HOME");
    }
}

}  // namespace
