#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/shell/SceneName.h"
#include "loop/RunOptions.h"

namespace eng {
class World;
}
class SceneManager;

// What the command line asks for (README.md, "Running it"): the engine's options and the game's.
struct GameOptions : eng::RunOptions {
    std::string dumpFile;
    // NONE starts on the title, as the game does.
    SceneName scene = SceneName::NONE;
    // A developers' screen without a SceneName (--scene STAGEVIEW): its template; wins over scene.
    std::string developerScene;
    int stage = 0;
};
// The game as a program: settings, seed, engine, the shell, the run and what it writes at the end.
class GameApp {
public:
    // Exit codes: 0 done, 1 the run failed (a file could not be written), 2 a bad command line
    // or setting.
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    // `args` without the program name. False with the reason in `error` for a bad command line.
    static bool ParseCommandLine(const std::vector<std::string>& args, GameOptions& options, std::string& error);
    static std::string Usage();
    static int Run(const GameOptions& options);

    // The --dump document: frame, scene, objects and, once it exists, the player record.
    static nlohmann::ordered_json Dump(eng::World& world);
    // Registers every template of the game (the shell first, so real screens replace stand-ins).
    static void RegisterTemplates();
    // The objects kept for the whole run: the player record, the sound and the scene manager,
    // whose start-up then runs with the world's first frame. Null when the shell is missing.
    static SceneManager* BuildGame(eng::World& world);

private:
    // The engine's part of a run, once the settings are read.
    static int RunEngine(const GameOptions& options);
};
