/*
 * Takes the game from its command line to an exit code. Run clears the process-wide state, loads
 * the settings, checks the input script and hands over to RunEngine, which builds the engine and
 * the long-lived objects, runs the frames and writes the dump. State is cleared again after
 * RunEngine has returned and its engine is gone. Failures before the engine starts give the usage
 * code, later ones the failure code. SIGINT and SIGTERM only set a flag, which a per-frame
 * callback turns into an ordinary quit request.
 */
#include "app/GameApp.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "app/RunState.h"
#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/LoginScene.h"
#include "backend/shop/Purchaser.h"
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
#include "home/HomeHub.h"
#include "home/album/AlbumScene.h"
#include "home/debug/DebugModal.h"
#include "home/ranking/RankingScene.h"
#include "home/stageview/StageViewScene.h"
#include "loop/Engine.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "puzzle/screen/PuzzleScene.h"
#include "story/player/ADVScene.h"

namespace {

// An input script is read whole by the engine: a FIFO, a device or a huge file is refused here,
// before anything starts.
bool InputScriptReadable(const GameOptions& options) {
    std::string why;
    if (eng::InputScriptReadable(options.inputFile, why)) return true;
    std::fprintf(stderr, "puzzle-game: --input %s: %s\n", options.inputFile.c_str(), why.c_str());
    return false;
}

// Shipped values, then the user's file in the data folder, then --set (the command line wins).
bool LoadSettings(const GameOptions& options) {
    eng::Settings& settings = eng::GameSettings();
    std::string error;
    if (!settings.LoadShipped(eng::ShippedSettingsPath(), &error)) {
        std::fprintf(stderr, "puzzle-game: %s\n", error.c_str());
        return false;
    }
    // Stops at the first assignment refused; those before it stay applied, but the caller gives up
    // on the run anyway.
    auto applyCommandLine = [&] {
        for (const std::string& assignment : options.settings) {
            if (!settings.Apply(assignment, &error)) {
                std::fprintf(stderr, "puzzle-game: --set %s: %s\n", assignment.c_str(), error.c_str());
                return false;
            }
        }
        return true;
    };
    // This first pass is what counts when the user's file is absent or ignored, and it reports a
    // bad --set in either case.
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

// The handler may interrupt the program at any point, so it does nothing but store to this flag;
// logging and the quit request wait for Check.
volatile std::sig_atomic_t gQuitSignal = 0;

void OnQuitSignal(int signal) { gQuitSignal = signal; }

// For one run, SIGINT and SIGTERM ask the game to quit as closing its window does: the quit save
// runs, then the game exits. A second one while quitting ends the process at once. Installed
// before the engine starts, so SDL leaves them in place; the earlier handlers come back after.
class QuitSignals {
public:
    QuitSignals() {
        // A signal left from an earlier run in this process would otherwise end the new one at its
        // first frame.
        gQuitSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND puts the default action back for a signal once it has been delivered, so
        // the same signal a second time kills the process. SA_RESTART lets interrupted system
        // calls resume where the system supports it, instead of failing with EINTR.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~QuitSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    // A copy would put the earlier handlers back when it is destroyed, while the run still needs
    // these.
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Once a frame: a signal that came asks the engine to quit after this frame.
    static void Check(eng::Engine& engine) {
        // The flag stays set after the first signal, so the second test keeps the message and the
        // request from repeating every frame.
        if (gQuitSignal == 0 || engine.quitRequested()) return;
        Loggeer::DebugLog(gQuitSignal == SIGINT ? "SIGINT: quitting" : "SIGTERM: quitting");
        engine.RequestQuit();
    }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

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
        // The engine's options are tried first; what it neither takes nor rejects falls through to
        // the game's own below.
        const eng::OptionRead read = eng::ReadRunOption(args, i, options, error);
        if (read == eng::OptionRead::Bad) return false;
        if (read == eng::OptionRead::Taken) continue;
        const std::string& a = args[i];
        std::string v;
        if (a == "--dump") {
            if (!eng::OptionValue(args, i, options.dumpFile, error)) return false;
        } else if (a == "--scene") {
            if (!eng::OptionValue(args, i, v, error)) return false;
            // The name is looked up in both lists, and is refused only when neither knows it.
            // STAGEVIEW, for one, has a template but no SceneName.
            options.scene = SceneNameFromString(v);
            options.developerScene = DeveloperSceneTemplate(v);
            if (options.scene == SceneName::NONE && options.developerScene.empty()) {
                error = "--scene: unknown screen \"" + v +
                        "\" (TITLE, HOME, PUZZLE, ADV, RANKING, ALBUM, SHOP, LOGIN or STAGEVIEW)";
                return false;
            }
        } else if (a == "--stage") {
            if (!eng::OptionValue(args, i, v, error)) return false;
            // Zero is refused although it parses as a count: it is the value options.stage has
            // when --stage is not given.
            if (!eng::ParseCount(v, options.stage) || options.stage < 1) {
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
    RegisterHomeTemplates();
    RegisterADVScene();
    RegisterAlbumScene();
    RegisterRankingScene();
    RegisterStageViewScene();
    RegisterDebugModal();
    RegisterClipBoardTemplate();
    RegisterPopupTextTemplate();
    RegisterConfirmModalTemplate();
    RegisterSoundTemplates();
}

// The player, backend and puzzle keys are left out when their source gives null, so a reader of
// the dump must test for them.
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

// The shell is instantiated last, once the player record, sound and backend objects are in the
// world. Needs the templates registered, as the sound and the shell are built by template name.
SceneManager* GameApp::BuildGame(eng::World& world) {
    world.CreateObject("UserData")->AddComponent<UserData>();
    world.Instantiate("SoundManager");
    // The backend client and its caches outlast every screen; the login screen connects them.
    world.CreateObject("GS2Client")->AddComponent<GS2Client>();
    world.CreateObject("GS2DataBank")->AddComponent<GS2DataBank>();
    world.CreateObject("Purchaser")->AddComponent<Purchaser>();
    eng::Object* shell = world.Instantiate("SceneManager");
    return shell ? shell->GetComponent<SceneManager>() : nullptr;
}

int GameApp::Run(const GameOptions& options) {
    // Whatever an earlier run in this process left goes first, then what this one leaves.
    RunState::Reset();
    // Stands when either check in the next line fails; the input script is looked at only after
    // the settings have loaded.
    int code = kExitUsage;
    if (LoadSettings(options) && InputScriptReadable(options)) code = RunEngine(options);
    RunState::Reset();
    return code;
}

int GameApp::RunEngine(const GameOptions& options) {
    Loggeer::DebugLog("seed " + std::to_string(eng::SeedFromSettings()));

    // Declared before the engine and so destroyed after it: the handlers stay in place through the
    // engine's whole shutdown.
    QuitSignals signals;
    eng::Engine engine(eng::EngineOptionsFor(options));
    eng::World& world = engine.world();
    // The pointer outlives the engine for a moment; RunState::Reset in Run clears it once this
    // method has returned.
    eng::World::SetCurrent(&world);

    RegisterTemplates();
    SceneManager* manager = BuildGame(world);
    if (!manager) {
        std::fprintf(stderr, "puzzle-game: the scene manager could not be built\n");
        return kExitFailure;
    }
    // These fields must be set before engine.Run, because the manager's start-up reads them in the
    // first frame. NONE leaves the manager's own starting scene alone.
    if (options.scene != SceneName::NONE) manager->startSceneName = options.scene;
    manager->startTemplate = options.developerScene;
    manager->startStageID = options.stage;

    int code = engine.Run([&engine] { QuitSignals::Check(engine); });
    // The dump is tried even after a failed run, while the engine still holds the world. A failed
    // write changes only a code of 0, so an earlier error keeps its own code.
    if (!options.dumpFile.empty() && !WriteDump(world, options.dumpFile) && code == 0) code = kExitFailure;
    return code;
}
