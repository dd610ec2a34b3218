#include "editor/EditorApp.h"

#include <charconv>
#include <cstdio>

#include "core/Log.h"
#include "core/World.h"
#include "editor/EditorTemplates.h"
#include "loop/Engine.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

bool ParseCount(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// The shipped values, then --set: the editor reads no user file of the game.
bool LoadSettings(const EditorOptions& options) {
    eng::Settings& settings = eng::GameSettings();
    std::string error;
    if (!settings.LoadShipped(eng::ShippedSettingsPath(), &error)) {
        std::fprintf(stderr, "stage-editor: %s\n", error.c_str());
        return false;
    }
    for (const std::string& assignment : options.settings)
        if (!settings.Apply(assignment, &error)) {
            std::fprintf(stderr, "stage-editor: --set %s: %s\n", assignment.c_str(), error.c_str());
            return false;
        }
    return true;
}

}  // namespace

bool EditorApp::ParseCommandLine(const std::vector<std::string>& args, EditorOptions& options, std::string& error) {
    options = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--screenshot") {
            if (!value(options.screenshotFile)) return false;
        } else {
            error = "unknown option \"" + a + "\"";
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
    auto seed = static_cast<uint64_t>(eng::GameSettings().GetInt("seed", 0));
    eng::GameRng().Seed(seed);
    eng::CosmeticRng().Seed(seed == 0 ? 0 : seed ^ 0x9e3779b97f4a7c15ull);
    eng::Log::Info("stage-editor: seed " + std::to_string(eng::GameRng().seed()));

    eng::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.frames = options.frames;
    engineOptions.screenshotPath = options.screenshotFile;
    engineOptions.inputScript = options.inputFile;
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
