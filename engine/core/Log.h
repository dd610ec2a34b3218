#pragma once
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The platform log: standard error, plus an optional sink (tests capture lines with it).
namespace Log {
void Write(LogLevel level, const std::string& text);
inline void Info(const std::string& t) { Write(LogLevel::Info, t); }
inline void Warning(const std::string& t) { Write(LogLevel::Warning, t); }
inline void Error(const std::string& t) { Write(LogLevel::Error, t); }
using Sink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; returns the previous one.
Sink SetSink(Sink sink);
// Silences standard error (tests that provoke errors on purpose).
void SetQuiet(bool quiet);
}  // namespace Log

}  // namespace eng
