/*
 * Reads the command-line options shared by the engine's programs and turns them into
 * EngineOptions. ReadRunOption handles one option per call and leaves `i` on the last word it
 * used, so the caller's loop steps on by one each time. Mistakes come back as text in `error`;
 * nothing here prints or exits.
 */
#include "loop/RunOptions.h"

#include <charconv>

#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace eng {

namespace {

// Far more taps than any replay needs; a larger file is a mistake.
constexpr uint64_t kMaxInputScriptBytes = 16 << 20;

}  // namespace

bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

bool ParseCount(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "-1" parses but fails the last test, so the default of -1 frames cannot be asked for by
    // hand.
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

OptionRead ReadRunOption(const std::vector<std::string>& args, size_t& i, RunOptions& options, std::string& error) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
        options.help = true;
    } else if (a == "--headless") {
        options.headless = true;
    } else if (a == "--frames") {
        if (!OptionValue(args, i, v, error)) return OptionRead::Bad;
        if (!ParseCount(v, options.frames)) {
            error = "--frames needs a whole number of frames, not \"" + v + "\"";
            return OptionRead::Bad;
        }
    } else if (a == "--set") {
        if (!OptionValue(args, i, v, error)) return OptionRead::Bad;
        // "=x" has no key and is refused; "k=" passes with an empty value. An empty word fails the
        // first test, so front() is not reached.
        if (v.find('=') == std::string::npos || v.front() == '=') {
            error = "--set needs key=value, not \"" + v + "\"";
            return OptionRead::Bad;
        }
        options.settings.push_back(v);
    } else if (a == "--input") {
        if (!OptionValue(args, i, options.inputFile, error)) return OptionRead::Bad;
    } else if (a == "--screenshot") {
        if (!OptionValue(args, i, options.screenshotFile, error)) return OptionRead::Bad;
    } else {
        return OptionRead::NotMine;
    }
    return OptionRead::Taken;
}

bool InputScriptReadable(const std::string& file, std::string& why) {
    // Reads up to 16 << 20 = 16777216 bytes and drops them; Engine's constructor reads the file
    // again.
    return file.empty() || Files::ReadAll(file, kMaxInputScriptBytes, &why).has_value();
}

uint64_t SeedFromSettings() {
    auto seed = static_cast<uint64_t>(GameSettings().GetInt("seed", 0));
    GameRng().Seed(seed);
    // Its own stream, fixed by the same seed, so a fixed-seed run looks the same every time.
    CosmeticRng().Seed(seed == 0 ? 0 : seed ^ 0x9e3779b97f4a7c15ull);
    // Taken from the generator, not the setting, so a setting of 0 still reports the seed in use.
    return GameRng().seed();
}

// Window size, title and headless size keep EngineOptions' defaults; `settings` and `help` are
// left to the caller.
EngineOptions EngineOptionsFor(const RunOptions& options) {
    EngineOptions engine;
    engine.headless = options.headless;
    engine.frames = options.frames;
    engine.screenshotPath = options.screenshotFile;
    engine.inputScript = options.inputFile;
    return engine;
}

}  // namespace eng
