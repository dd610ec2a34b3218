/*
 * Supplies UTC time through a replaceable clock and converts time points to and from Unix seconds
 * and ISO 8601 text. CurrentClock returns the clock set by SetCurrentClock, or a system clock when
 * none is set, and NowUnixMillis reads through it. The other conversions work only on their
 * argument. Parsing moves one position through the text with ReadDigits and Expect, then checks
 * the ranges before it builds a time.
 */
#include "platform/Clock.h"

#include <cstdio>

namespace eng {
namespace {

// Hands out the slot itself, so SetCurrentClock can assign through the reference. The clock is
// borrowed: it must stay alive until another one or nullptr is set.
UtcClock*& Override() {
    static UtcClock* clock = nullptr;
    return clock;
}

// Exactly `count` digits at `pos`.
bool ReadDigits(std::string_view s, size_t& pos, size_t count, int& value) {
    // On failure `pos` has not moved, though `value` may hold part of a number.
    if (pos + count > s.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

UtcClock& CurrentClock() {
    static SystemClock system;
    return Override() ? *Override() : system;
}

void SetCurrentClock(UtcClock* clock) { Override() = clock; }

// floor rounds towards the past: half a second before 1970 gives -1, where a plain cast would give
// 0.
int64_t UnixSeconds(UtcTime t) { return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count(); }

UtcTime FromUnixSeconds(int64_t seconds) { return UtcTime(std::chrono::seconds(seconds)); }

int64_t NowUnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(CurrentClock().Now().time_since_epoch()).count();
}

std::string FormatIsoUtc(UtcTime t) {
    using namespace std::chrono;
    // Flooring twice keeps the time of day from going negative before 1970: -1 s falls on
    // 1969-12-31 at 23:59:59.
    auto secs = floor<seconds>(t);
    auto days = floor<std::chrono::days>(secs);
    year_month_day date(days);
    hh_mm_ss time(secs - days);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<UtcTime> ParseIsoUtc(std::string_view s) {
    using namespace std::chrono;
    size_t pos = 0;
    int y, mo, d, h, mi, se;
    if (!ReadDigits(s, pos, 4, y) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, mo) || !Expect(s, pos, '-') ||
        !ReadDigits(s, pos, 2, d) || !Expect(s, pos, 'T') || !ReadDigits(s, pos, 2, h) || !Expect(s, pos, ':') ||
        !ReadDigits(s, pos, 2, mi) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, se))
        return std::nullopt;
    if (pos < s.size() && s[pos] == '.') {
        // The fraction is skipped and not kept, but a dot needs at least one digit after it.
        size_t start = ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        if (pos == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int sign = s[pos++] == '-' ? -1 : 1;
        int oh, om;
        if (!ReadDigits(s, pos, 2, oh) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // "+09:00" gives 540, which is subtracted below: 07:00 at that offset is 22:00 UTC the day
        // before.
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        return std::nullopt;
    }
    // Trailing text fails here, and so does a leap second written as 60.
    if (pos != s.size() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    auto t = sys_days(date) + hours(h) + minutes(mi) + seconds(se) - minutes(offsetMinutes);
    return UtcTime(t);
}

}  // namespace eng
