/*
 * Hands parsed arguments to RunBot, whose return value becomes the exit code; a bad command line
 * returns 2 before any run, and help returns 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "bot/BotRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    BotRunOptions options;
    std::string error;
    if (!ParseBotCommandLine(args, options, error)) {
        std::fprintf(stderr, "stage-bot: %s\n%s", error.c_str(), BotUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(BotUsage().c_str(), stdout);
        return 0;
    }
    return RunBot(options);
}
