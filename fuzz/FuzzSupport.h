#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "foundation/support/Loggeer.h"

// What every target does first: bad input is logged by design, a line for each; keep it quiet.
namespace fuzz {

inline void Quiet() {
    eng::Log::SetQuiet(true);
    eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
}

// One input's scope: the game's log keeps its last lines, which would look like a leak per input
// and make libFuzzer check for leaks after every one.
struct Round {
    ~Round() { Loggeer::logList.clear(); }
};

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
