/*
 * Writes log lines to standard error and hands each one to a replaceable sink, with one mutex
 * guarding both settings.
 */
#include "core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace eng::Log {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
Sink& CurrentSink() {
    static Sink s;
    return s;
}
bool& Quiet() {
    static bool q = false;
    return q;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Write(LogLevel level, const std::string& text) {
    // The sink is copied under the lock and called after its release, so a sink may itself log or
    // swap the sink without deadlocking on the non-recursive mutex.
    Sink sink;
    {
        std::lock_guard lock(Mutex());
        if (!Quiet()) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
        sink = CurrentSink();
    }
    if (sink) sink(level, text);
}

Sink SetSink(Sink sink) {
    std::lock_guard lock(Mutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

void SetQuiet(bool quiet) {
    std::lock_guard lock(Mutex());
    Quiet() = quiet;
}

}  // namespace eng::Log
