#pragma once
#include <string>
#include <vector>

#include "loop/RunOptions.h"

// What the stage editor's command line asks for (README.md, "The stage editor"): the engine's
// options alone.
struct EditorOptions : eng::RunOptions {};
// The stage editor as a program: settings, seed, engine, the editor's screen and the run.
class EditorApp {
public:
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;
    // A window shaped like the canvas (9:16) that fits a desktop screen.
    static constexpr int kWindowWidth = 608;
    static constexpr int kWindowHeight = 1080;

    // `args` without the program name. False with the reason in `error` for a bad command line.
    static bool ParseCommandLine(const std::vector<std::string>& args, EditorOptions& options, std::string& error);
    static std::string Usage();
    static int Run(const EditorOptions& options);
};
