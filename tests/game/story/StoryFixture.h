#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameDriver.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "input/Input.h"
#include "platform/Resources.h"
#include "story/player/ADVScene.h"
#include "story/player/AlbumSelectData.h"
#include "story/script/ADVReader.h"

// The game's assets with room for scripts of the test's own: everything of assets/ is linked in
// (the shipped scripts too), so pictures and tables are the real ones. Put back when it goes.
class StoryAssets {
public:
    StoryAssets() : saved_(eng::AssetsRoot()) {
        static std::atomic<unsigned> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("puzzle-story-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "ADVData");
        for (const auto& entry : std::filesystem::directory_iterator(saved_))
            if (entry.path().filename() != "ADVData")
                std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(saved_ / "ADVData"))
            std::filesystem::create_symlink(entry.path(), root_ / "ADVData" / entry.path().filename());
        eng::SetAssetsRoot(root_);
    }
    ~StoryAssets() {
        eng::SetAssetsRoot(saved_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    StoryAssets(const StoryAssets&) = delete;
    StoryAssets& operator=(const StoryAssets&) = delete;

    // Writes ADVData/<file> as given (bytes, line ends and all).
    void Script(const std::string& file, std::string_view text) const {
        std::ofstream(root_ / "ADVData" / file, std::ios::binary) << text;
    }

private:
    std::filesystem::path saved_;
    std::filesystem::path root_;
};

// The debug lines logged so far, each with the frame it came in.
class DebugLines {
public:
    struct Line {
        uint64_t frame;
        std::string text;
    };
    // Reads what is new in the game's log list.
    void Collect(uint64_t frame) {
        const uint64_t total = Loggeer::LineCount();
        const size_t fresh = static_cast<size_t>(std::min<uint64_t>(total - seen_, Loggeer::logList.size()));
        for (size_t i = Loggeer::logList.size() - fresh; i < Loggeer::logList.size(); ++i) {
            const std::string& entry = Loggeer::logList[i];
            // "#12# text"
            const size_t mark = entry.find("# ", 1);
            lines.push_back({frame, mark == std::string::npos ? entry : entry.substr(mark + 2)});
        }
        seen_ = total;
    }
    // The frame of the first line that is exactly `text`, or -1.
    int64_t FrameOf(const std::string& text) const {
        for (const Line& l : lines)
            if (l.text == text) return static_cast<int64_t>(l.frame);
        return -1;
    }
    bool Has(const std::string& text) const { return FrameOf(text) >= 0; }

    std::vector<Line> lines;

private:
    uint64_t seen_ = 0;
};

// A story screen in a world of its own, with no scene manager: a player record, the screen's
// template, and its player driven frame by frame. The localisation table may be the test's own.
class StoryStage {
public:
    // The run-wide state is fresh: every fixture resets it when it ends. A test's own texts
    // (Texts) are loaded before the stage is made.
    StoryStage() {
        eng::World::SetCurrent(world.get());
        AlbumSelectData::nextADV.clear();
        UserData::ending = false;
        RegisterADVScene();
        world->CreateObject("UserData")->AddComponent<UserData>();
        UserData::InitializeUserData();
        eng::Object* screen = world->Instantiate("ADVScene");
        scene = screen->GetComponent<ADVScene>();
        player = scene->ADVC.Get();
        // The story effects, as the screen's set-up loads them.
        ADVEffectController* effects = player->effectController.Get();
        eng::RoutineHandle loading = effects->StartRoutine(effects->Load());
        while (loading.IsRunning()) Step();
        log.Collect(world->frameCount());
    }
    ~StoryStage() {
        world.reset();
        RunState::Reset();
    }
    StoryStage(const StoryStage&) = delete;
    StoryStage& operator=(const StoryStage&) = delete;

    // The texts of the test: rows "key,japanese,english".
    static void Texts(const std::string& rows) { Localize::LoadFromCsv("Key,J_Text,E_Text\n" + rows); }

    // Starts the dispatcher on `script` now; `start` is the frame it starts in.
    void Play(std::string_view script) {
        player->commandDatas = ADVReader::Parse(script);
        start = world->frameCount();
        player->StartRoutine(player->PlayADV());
        log.Collect(world->frameCount());
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            frames::Step(*world);
            log.Collect(world->frameCount());
        }
    }
    // Steps until the frame `n` frames after the start.
    void StepTo(uint64_t n) {
        while (world->frameCount() < start + n) Step();
    }
    // The next frame has a release of the pointer.
    void Release() {
        eng::Input::PointerUp({540, 300});
        Step();
    }
    // Frames after the start at which the debug line came; -1 when it has not.
    int64_t At(const std::string& text) const {
        int64_t f = log.FrameOf(text);
        return f < 0 ? -1 : f - static_cast<int64_t>(start);
    }
    uint64_t Now() const { return world->frameCount() - start; }

    SaveSandbox save;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    ADVScene* scene = nullptr;
    ADVController* player = nullptr;
    DebugLines log;
    uint64_t start = 0;
};
