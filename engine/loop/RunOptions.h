#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loop/Engine.h"

namespace eng {

// What every program on the engine takes from its command line: --headless, --frames N,
// --set KEY=VALUE, --input FILE, --screenshot FILE and --help.
struct RunOptions {
    bool headless = false;
    // -1 runs until the window is closed.
    int frames = -1;
    // "key=value", in command-line order.
    std::vector<std::string> settings;
    std::string inputFile;
    std::string screenshotFile;
    bool help = false;
};

enum class OptionRead { Taken, NotMine, Bad };

// Reads args[i] into `options` when it is one of RunOptions' (its value too, moving i on to it).
// NotMine leaves i and `options` alone; Bad gives the reason in `error`.
OptionRead ReadRunOption(const std::vector<std::string>& args, size_t& i, RunOptions& options, std::string& error);
// The word after args[i] as the option's value, moving i on; false with "X needs a value".
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);
// A whole number of 0 or more, nothing else around it.
bool ParseCount(const std::string& text, int& out);

// The engine reads an input script whole: a FIFO, a device or a huge file is refused before a
// run starts, with the reason in `why`. An empty name is no script and passes.
bool InputScriptReadable(const std::string& file, std::string& why);

// The game's generator and the cosmetic stream seeded from the "seed" setting (0: a fresh seed);
// the seed in use.
uint64_t SeedFromSettings();

// The engine's part of the options.
EngineOptions EngineOptionsFor(const RunOptions& options);

}  // namespace eng
