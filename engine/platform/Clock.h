#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using UtcTime = std::chrono::system_clock::time_point;

// The only wall clock game code may read; tests put a FakeClock in its place.
class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual UtcTime Now() const = 0;
};

class SystemClock final : public UtcClock {
public:
    UtcTime Now() const override { return std::chrono::system_clock::now(); }
};

class FakeClock final : public UtcClock {
public:
    explicit FakeClock(UtcTime start = {}) : now_(start) {}
    UtcTime Now() const override { return now_; }
    void Set(UtcTime t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }

private:
    UtcTime now_;
};

// The system clock unless a test has set another; nullptr restores the system clock.
UtcClock& CurrentClock();
void SetCurrentClock(UtcClock* clock);

// "2026-12-26T07:00:00Z" (whole seconds, truncated).
std::string FormatIsoUtc(UtcTime t);
// Reads "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds and "Z" or a "+hh:mm"/"-hh:mm"
// offset; nullopt for anything else or an impossible date.
std::optional<UtcTime> ParseIsoUtc(std::string_view text);
// Seconds since 1970-01-01T00:00:00Z.
int64_t UnixSeconds(UtcTime t);
UtcTime FromUnixSeconds(int64_t seconds);
// Milliseconds since 1970 on the current clock: the clock the local services are given.
int64_t NowUnixMillis();

}  // namespace eng
