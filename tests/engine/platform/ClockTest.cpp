/*
 * Pins the conversions between UTC time points, ISO text and Unix seconds, and the swapping of the
 * clock that CurrentClock returns. The one fixed moment `t` is compared with several spellings of
 * itself.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using namespace std::chrono;

TEST(Engine_Clock, FormatAndParseIsoUtc) {
    const UtcTime t = sys_days(year(2026) / 12 / 26) + hours(7);
    EXPECT_EQ(FormatIsoUtc(t), "2026-12-26T07:00:00Z");
    EXPECT_EQ(FormatIsoUtc(t + milliseconds(999)), "2026-12-26T07:00:00Z");
    EXPECT_EQ(FormatIsoUtc(FromUnixSeconds(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(ParseIsoUtc("2026-12-26T07:00:00Z"), t);
    // A fraction of a second is accepted and dropped, just as formatting drops the 999 ms above.
    EXPECT_EQ(ParseIsoUtc("2026-12-26T07:00:00.250Z"), t);
    EXPECT_EQ(ParseIsoUtc("2026-12-26T16:00:00+09:00"), t);
    // The offset is subtracted: 23:30 plus 7:30 is 31:00, which is 07:00 on the next day.
    EXPECT_EQ(ParseIsoUtc("2026-12-25T23:30:00-07:30"), t);
    EXPECT_EQ(ParseIsoUtc("2028-02-29T00:00:00Z"), UtcTime(sys_days(year(2028) / 2 / 29)));
    EXPECT_EQ(UnixSeconds(t), 1798268400);
    EXPECT_EQ(UnixSeconds(FromUnixSeconds(-1)), -1);
}

TEST(Engine_Clock, ParseRefusesAnythingElse) {
    for (const char* bad :
         {"", "2026-12-26", "2026-12-26T07:00:00", "2026-12-26 07:00:00Z", "2026-12-26T07:00Z", "2026-02-29T00:00:00Z",
          "2026-13-01T00:00:00Z", "2026-12-00T00:00:00Z", "2026-12-26T24:00:00Z", "2026-12-26T07:60:00Z",
          "2026-12-26T07:00:60Z", "2026-12-26T07:00:00Zjunk", "2026-12-26T07:00:00.Z", "2026-12-26T07:00:00+0900",
          "26-12-26T07:00:00Z", "2026/12/26T07:00:00Z", "12/26/2026 7:00:00 AM"})
        EXPECT_EQ(ParseIsoUtc(bad), std::nullopt) << bad;
}

TEST(Engine_Clock, FakeClockReplacesTheCurrentClock) {
    FakeClock fake(FromUnixSeconds(1000));
    fake.Advance(hours(24));
    EXPECT_EQ(UnixSeconds(fake.Now()), 1000 + 86400);

    SetCurrentClock(&fake);
    EXPECT_EQ(&CurrentClock(), &fake);
    fake.Set(FromUnixSeconds(5));
    EXPECT_EQ(UnixSeconds(CurrentClock().Now()), 5);
    // `fake` is a local, so it must be uninstalled before the test returns. Null brings back real
    // time, well past 1700000000 (November 2023).
    SetCurrentClock(nullptr);
    EXPECT_GT(UnixSeconds(CurrentClock().Now()), 1700000000);
}

}  // namespace
}  // namespace eng
