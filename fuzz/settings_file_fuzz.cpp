// The user's settings file over the shipped one; a first byte '=' reads the rest as --set lines.
#include <sstream>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace {
// Read once at start-up, so an input costs no file access.
std::string gShipped;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    gShipped = eng::Files::ReadAll(eng::ShippedSettingsPath()).value_or("{}");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    // Fresh for each input, so no key set by an earlier one can change the result.
    eng::Settings settings;
    if (!settings.LoadShippedText(gShipped)) __builtin_trap();
    std::string_view input = fuzz::Text(data, size);
    std::string error;
    if (!input.empty() && input.front() == '=') {
        std::istringstream lines{std::string(input.substr(1))};
        // A refused line does not end the loop: "=a=1\nb=2" tries both a=1 and b=2.
        for (std::string line; std::getline(lines, line);) settings.Apply(line, &error);
    } else {
        settings.LoadUserText(input, &error);
    }
    // Each key is read both ways, whatever type its value has.
    for (const std::string& key : settings.Keys()) {
        settings.GetInt(key);
        settings.GetString(key);
    }
    settings.DescribeForLog();
    return 0;
}
