#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "platform/Json.h"

// What every flow test needs: a fresh data folder and a way to read what the game dumped.
namespace flow {

namespace fs = std::filesystem;

// The frames of a new player's road from the title, with room for the 2 s start-up, the covers
// and the backend's replies.
namespace road {
constexpr int kTitleTap = 600;
constexpr int kChoiceUp = 850;
// The terms of a first start are answered by then.
constexpr int kChoiceReady = kChoiceUp + 40;
constexpr int kInfoUp = 1000;
constexpr int kStoryUp = 1200;
constexpr int kPuzzleUp = 1400;
}  // namespace road

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "puzzle-flow-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real executable with `args`, its output in the folder's stdout.txt and stderr.txt; its exit
// code, or -1 when it did not exit by itself (a signal ended it).
inline int RunGame(const std::string& args, const TempDir& dir) {
    std::string cmd = "timeout 60 " + std::string(PUZZLE_GAME_EXE) + " " + args + " >" + (dir / "stdout.txt") + " 2>" +
                      (dir / "stderr.txt");
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline eng::Json ReadDump(const std::string& file) {
    auto doc = eng::ParseJson(ReadFile(file));
    return doc ? *doc : eng::Json();
}

// The first object of that name in a dumped tree, or null.
inline const eng::Json* FindObject(const eng::Json& nodes, const std::string& name) {
    if (!nodes.is_array()) return nullptr;
    for (const auto& node : nodes) {
        if (node.value("name", "") == name) return &node;
        if (node.contains("children"))
            if (const eng::Json* found = FindObject(node["children"], name)) return found;
    }
    return nullptr;
}

struct Cell {
    int block = -1;
    float cx = 0, cy = 0;
};
using Board = std::map<std::pair<int, int>, Cell>;

inline Board ReadBoard(const eng::Json& puzzle) {
    Board board;
    for (const auto& c : puzzle["board"])
        board[{c["x"].get<int>(), c["y"].get<int>()}] = {c["block"].get<int>(), c["cx"].get<float>(),
                                                         c["cy"].get<float>()};
    return board;
}

inline bool IsPlain(int id) { return id >= 1 && id <= 6; }

// A line of three or more of the id at (x, y).
inline bool InLine(const Board& b, int x, int y) {
    int id = b.at({x, y}).block;
    if (!IsPlain(id)) return false;
    for (auto [dx, dy] : std::array<std::pair<int, int>, 2>{{{1, 0}, {0, 1}}}) {
        int n = 1;
        for (int side : {1, -1})
            for (int k = 1;; ++k) {
                auto it = b.find({x + dx * k * side, y + dy * k * side});
                if (it == b.end() || it->second.block != id) break;
                ++n;
            }
        if (n >= 3) return true;
    }
    return false;
}

// The first swap of two plain neighbours (x outer, y inner, right then up) that makes a line;
// with `prefer`, the first that makes a line of that id wins over the others.
inline std::optional<std::pair<Cell, Cell>> FindMatchingSwap(Board b, int prefer = 0) {
    std::optional<std::pair<Cell, Cell>> first;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            for (auto [dx, dy] : std::array<std::pair<int, int>, 2>{{{1, 0}, {0, 1}}}) {
                auto a = b.find({x, y}), c = b.find({x + dx, y + dy});
                if (a == b.end() || c == b.end()) continue;
                if (!IsPlain(a->second.block) || !IsPlain(c->second.block) || a->second.block == c->second.block)
                    continue;
                std::swap(a->second.block, c->second.block);
                bool atA = InLine(b, x, y), atC = InLine(b, x + dx, y + dy);
                bool preferred = (atA && a->second.block == prefer) || (atC && c->second.block == prefer);
                std::swap(a->second.block, c->second.block);
                if (!atA && !atC) continue;
                if (preferred) return std::make_pair(a->second, c->second);
                if (!first) first = std::make_pair(a->second, c->second);
            }
    return first;
}

// One device playing the game headless from the title: the taps so far, replayed from frame 1 in
// every run on the data folder as it was when this start of the game began (a run that created an
// account must not have created it for the next replay). `backend` shares the service's
// database between devices; it stays outside the folder.
class Device {
public:
    explicit Device(std::string backend = "") : backend_(std::move(backend)) {}

    // A press and release on what the last dump showed under `name`.
    void Tap(int frame, const std::string& name) {
        const eng::Json* target = FindObject(dump_["objects"], name);
        ASSERT_NE(target, nullptr) << name << " is on the screen at frame " << dump_.value("frame", 0);
        ASSERT_TRUE(target->value("active", false)) << name;
        Tap(frame, (*target)["pos"][0].get<float>(), (*target)["pos"][1].get<float>());
    }
    void Tap(int frame, float x, float y) {
        script_ << frame << " down " << x << " " << y << "\n" << frame + 1 << " up " << x << " " << y << "\n";
    }
    // A swipe from one cell's centre to its neighbour's.
    void Swipe(int frame, const Cell& from, const Cell& to) {
        script_ << frame << " down " << from.cx << " " << from.cy << "\n"
                << frame + 1 << " move " << (from.cx + to.cx) / 2 << " " << (from.cy + to.cy) / 2 << "\n"
                << frame + 2 << " up " << to.cx << " " << to.cy << "\n";
    }
    const eng::Json& Dump() const { return dump_; }
    // Focuses an entry field and types into it.
    void Type(int frame, const std::string& field, const std::string& text) {
        Tap(frame, field);
        script_ << frame + 3 << " text " << text << "\n" << frame + 4 << " key Return\n";
    }
    // Plays from the first frame to `frames` on the data folder as it is now.
    const eng::Json& Run(int frames) {
        Copy(start_.path, dir_.path);
        std::ofstream(dir_ / "taps.txt") << script_.str();
        GameOptions o;
        o.headless = true;
        o.frames = frames;
        o.settings = {"dataDir=" + dir_.path.string(), "seed=7", "language=ja", "backendLatencyFrames=2"};
        if (!backend_.empty()) o.settings.push_back("backendDatabase=" + backend_);
        o.inputFile = dir_ / "taps.txt";
        o.dumpFile = dir_ / "out.json";
        EXPECT_EQ(GameApp::Run(o), 0);
        std::ifstream in(dir_ / "out.json");
        std::stringstream s;
        s << in.rdbuf();
        auto doc = eng::ParseJson(s.str());
        dump_ = doc ? *doc : eng::Json();
        return dump_;
    }
    // A new start of the game on the same device, with what the last run left: no taps yet.
    void Restart() {
        script_.str("");
        Copy(dir_.path, start_.path);
    }

    std::string Scene() const { return dump_.value("scene", ""); }
    std::string Player(const std::string& field) const {
        return dump_.contains("player") ? dump_["player"].value(field, "") : "";
    }
    bool NewPlayer() const { return dump_.contains("player") && dump_["player"].value("newPlayer", false); }
    std::string TextOf(const std::string& name) const {
        const eng::Json* o = FindObject(dump_["objects"], name);
        return o ? o->value("text", "") : "";
    }
    bool Shown(const std::string& name) const {
        const eng::Json* o = FindObject(dump_["objects"], name);
        return o && o->value("active", false);
    }

private:
    static void Copy(const fs::path& from, const fs::path& to) {
        for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
        fs::copy(from, to, fs::copy_options::recursive);
    }

    TempDir dir_;
    TempDir start_;
    std::string backend_;
    std::ostringstream script_;
    eng::Json dump_;
};

}  // namespace flow
