#include "app/GameApp.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <utility>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/LoginScene.h"
#include "core/World.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/shell/TitleScene.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/ClipBoard.h"
#include "foundation/ui/ConfirmModal.h"
#include "foundation/ui/PopupText.h"
#include "home/debug/DebugModal.h"
#include "home/ranking/RankingScene.h"
#include "home/stageview/StageViewScene.h"
#include "loop/Engine.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "puzzle/screen/PuzzleScene.h"

namespace {

// Screens no screen change leads to, started by developers with --scene: the name, its template.
constexpr std::pair<const char*, const char*> kDeveloperScenes[] = {{"STAGEVIEW", "StageViewScene"}};

bool ParseCount(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Shipped values, then the user's file in the data folder, then --set (the command line wins).
bool LoadSettings(const GameOptions& options) {
    eng::Settings& settings = eng::GameSettings();
    std::string error;
    if (!settings.LoadShipped(eng::ShippedSettingsPath(), &error)) {
        std::fprintf(stderr, "puzzle-game: %s\n", error.c_str());
        return false;
    }
    auto applyCommandLine = [&] {
        for (const std::string& assignment : options.settings) {
            if (!settings.Apply(assignment, &error)) {
                std::fprintf(stderr, "puzzle-game: --set %s: %s\n", assignment.c_str(), error.c_str());
                return false;
            }
        }
        return true;
    };
    if (!applyCommandLine()) return false;
    std::filesystem::path userFile = eng::CurrentDevice().DataFolder() / "settings.json";
    if (eng::Files::Exists(userFile)) {
        // A broken user file changes nothing: the player still gets a game, on the shipped values.
        if (!settings.LoadUser(userFile, &error))
            Loggeer::ErrorLog("settings: " + error + " (the file is ignored)");
        else if (!applyCommandLine())
            return false;
    }
    return true;
}

void SeedGenerators() {
    auto seed = static_cast<uint64_t>(eng::GameSettings().GetInt("seed", 0));
    eng::GameRng().Seed(seed);
    // Its own stream, fixed by the same seed, so a fixed-seed run looks the same every time.
    eng::CosmeticRng().Seed(seed == 0 ? 0 : seed ^ 0x9e3779b97f4a7c15ull);
    Loggeer::DebugLog("seed " + std::to_string(eng::GameRng().seed()));
}

bool WriteDump(eng::World& world, const std::string& file) {
    std::string text = GameApp::Dump(world).dump(2) + "\n";
    if (!eng::Files::WriteAtomic(file, text)) {
        std::fprintf(stderr, "puzzle-game: cannot write the dump to %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool GameApp::ParseCommandLine(const std::vector<std::string>& args, GameOptions& options, std::string& error) {
    options = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option but the flags takes the next word as its value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseCount(v, options.frames)) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--set") {
            if (!value(v)) return false;
            if (v.find('=') == std::string::npos || v.front() == '=') {
                error = "--set needs key=value, not \"" + v + "\"";
                return false;
            }
            options.settings.push_back(v);
        } else if (a == "--input") {
            if (!value(options.inputFile)) return false;
        } else if (a == "--dump") {
            if (!value(options.dumpFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(options.screenshotFile)) return false;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            options.scene = SceneNameFromString(v);
            options.developerScene.clear();
            for (auto [name, templateName] : kDeveloperScenes)
                if (v == name) options.developerScene = templateName;
            if (options.scene == SceneName::NONE && options.developerScene.empty()) {
                error = "--scene: unknown screen \"" + v +
                        "\" (TITLE, HOME, PUZZLE, ADV, RANKING, ALBUM, SHOP, LOGIN or STAGEVIEW)";
                return false;
            }
        } else if (a == "--stage") {
            if (!value(v)) return false;
            if (!ParseCount(v, options.stage) || options.stage < 1) {
                error = "--stage needs a stage number from 1, not \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

std::string GameApp::Usage() {
    return "usage: puzzle-game [options]\n"
           "  --headless           run without a window or audio device\n"
           "  --frames N           stop after N frames\n"
           "  --set KEY=VALUE      override a setting (repeatable)\n"
           "  --input FILE         replay input: FRAME down|move|up X Y, FRAME key NAME\n"
           "  --dump FILE          write the screen, object tree and player as JSON at the end\n"
           "  --screenshot FILE    write the last frame as a PNG\n"
           "  --scene NAME         start on one screen (TITLE, HOME, PUZZLE, ADV, ..., STAGEVIEW)\n"
           "  --stage N            the stage for --scene\n"
           "  --help               show this text\n";
}

void GameApp::RegisterTemplates() {
    RegisterShellTemplates();
    RegisterTitleScene();
    RegisterLoginScene();
    RegisterPuzzleScene();
    RegisterRankingScene();
    RegisterStageViewScene();
    RegisterDebugModal();
    RegisterClipBoardTemplate();
    RegisterPopupTextTemplate();
    RegisterConfirmModalTemplate();
    RegisterSoundTemplates();
}

nlohmann::ordered_json GameApp::Dump(eng::World& world) {
    nlohmann::ordered_json dump;
    dump["frame"] = world.frameCount();
    SceneManager* manager = SceneManager::Instance();
    dump["scene"] = ToString(manager ? manager->currentSceneName : SceneName::NONE);
    dump["objects"] = eng::DumpObjects(world);
    eng::OrderedJson player = UserData::DumpRecord();
    if (!player.is_null()) dump["player"] = std::move(player);
    eng::OrderedJson backend = GS2DataBank::Dump();
    if (!backend.is_null()) dump["backend"] = std::move(backend);
    // The board of a puzzle screen, so a script can aim a swipe at a cell.
    nlohmann::ordered_json puzzle = PuzzleScene::DumpPuzzle(world);
    if (!puzzle.is_null()) dump["puzzle"] = std::move(puzzle);
    return dump;
}

SceneManager* GameApp::BuildGame(eng::World& world) {
    world.CreateObject("UserData")->AddComponent<UserData>();
    world.Instantiate("SoundManager");
    // The backend client and its caches outlast every screen; the login screen connects them.
    world.CreateObject("GS2Client")->AddComponent<GS2Client>();
    world.CreateObject("GS2DataBank")->AddComponent<GS2DataBank>();
    eng::Object* shell = world.Instantiate("SceneManager");
    return shell ? shell->GetComponent<SceneManager>() : nullptr;
}

int GameApp::Run(const GameOptions& options) {
    if (!LoadSettings(options)) return kExitUsage;
    SeedGenerators();
    // The save store follows the data folder these settings name.
    SaveData::Reset();

    eng::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.frames = options.frames;
    engineOptions.screenshotPath = options.screenshotFile;
    engineOptions.inputScript = options.inputFile;
    eng::Engine engine(engineOptions);
    eng::World& world = engine.world();
    eng::World::SetCurrent(&world);

    RegisterTemplates();
    SceneManager* manager = BuildGame(world);
    if (!manager) {
        std::fprintf(stderr, "puzzle-game: the scene manager could not be built\n");
        return kExitFailure;
    }
    if (options.scene != SceneName::NONE) manager->startSceneName = options.scene;
    manager->startTemplate = options.developerScene;
    manager->startStageID = options.stage;

    int code = engine.Run();
    if (!options.dumpFile.empty() && !WriteDump(world, options.dumpFile) && code == 0) code = kExitFailure;
    return code;
}
