/*
 * Runs the game only after the arguments parse and ask for no help; help goes to stdout with exit
 * code 0, a parse error to stderr.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions options;
    std::string error;
    if (!GameApp::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "puzzle-game: %s\n%s", error.c_str(), GameApp::Usage().c_str());
        return GameApp::kExitUsage;
    }
    if (options.help) {
        std::fputs(GameApp::Usage().c_str(), stdout);
        return 0;
    }
    return GameApp::Run(options);
}
