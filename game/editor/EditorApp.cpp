/*
 * Takes the stage editor from its command line to an exit code. ParseCommandLine fills the
 * options; Run then loads the settings, checks the replay file, creates the engine, builds the
 * editor's screen from its template and hands over to the engine's loop. Settings come first
 * because the seed is read from them, and templates are registered before one is asked for by
 * name. Bad settings or an unreadable replay file return kExitUsage before an engine exists; a
 * screen that cannot be built returns kExitFailure.
 */
#include "editor/EditorApp.h"

#include <cstdio>

#include "core/Log.h"
#include "core/World.h"
#include "editor/EditorTemplates.h"
#include "loop/Engine.h"
#include "platform/Device.h"
#include "platform/Settings.h"

namespace {

// The shipped values, then --set: the editor reads no user file of the game.
bool LoadSettings(const EditorOptions& options) {
    eng::Settings& settings = eng::GameSettings();
    std::string error;
    if (!settings.LoadShipped(eng::ShippedSettingsPath(), &error)) {
        std::fprintf(stderr, "stage-editor: %s\n", error.c_str());
        return false;
    }
    // The first assignment that fails stops the start, so a mistyped key is reported instead of
    // being ignored.
    for (const std::string& assignment : options.settings)
        if (!settings.Apply(assignment, &error)) {
            std::fprintf(stderr, "stage-editor: --set %s: %s\n", assignment.c_str(), error.c_str());
            return false;
        }
    return true;
}

}  // namespace

bool EditorApp::ParseCommandLine(const std::vector<std::string>& args, EditorOptions& options, std::string& error) {
    // Values from an earlier parse do not carry over. After a false return the options may be half
    // filled and are not meant for Run.
    options = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const eng::OptionRead read = eng::ReadRunOption(args, i, options, error);
        if (read == eng::OptionRead::Bad) return false;
        if (read == eng::OptionRead::NotMine) {
            error = "unknown option \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}

std::string EditorApp::Usage() {
    return "usage: stage-editor [options]   (saves go to StageData/ in the working folder)\n"
           "  --headless           run without a window\n"
           "  --frames N           stop after N frames\n"
           "  --set KEY=VALUE      override a setting (repeatable): seed, dataDir (shortcuts), ...\n"
           "  --input FILE         replay input: FRAME down|move|up X Y, FRAME key NAME, ...\n"
           "  --screenshot FILE    write the last frame as a PNG\n"
           "  --help               show this text\n";
}

int EditorApp::Run(const EditorOptions& options) {
    if (!LoadSettings(options)) return kExitUsage;
    std::string why;
    // Checked before the engine is created, so a wrong path ends in a message and not in an opened
    // window.
    if (!eng::InputScriptReadable(options.inputFile, why)) {
        std::fprintf(stderr, "stage-editor: --input %s: %s\n", options.inputFile.c_str(), why.c_str());
        return kExitUsage;
    }
    eng::Log::Info("stage-editor: seed " + std::to_string(eng::SeedFromSettings()));

    eng::EngineOptions engineOptions = eng::EngineOptionsFor(options);
    engineOptions.windowWidth = kWindowWidth;
    engineOptions.windowHeight = kWindowHeight;
    engineOptions.title = "Stage Editor";
    eng::Engine engine(engineOptions);
    eng::World& world = engine.world();
    eng::World::SetCurrent(&world);

    RegisterEditorTemplates();
    if (!world.Instantiate("PuzzleEditorScene")) {
        std::fprintf(stderr, "stage-editor: the editor could not be built\n");
        return kExitFailure;
    }
    return engine.Run();
}
