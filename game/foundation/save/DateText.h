#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

// Date-time text kept in the player record. Written as ISO-8601 UTC ("2026-12-25T10:00:00Z") so a
// change of the device's regional format cannot break it; read back from that, or from the regional
// forms older saves hold ("2026/12/25 10:00:00", "12/25/2026 10:00:00 AM", "25/12/2026 10:00:00",
// "25.12.2026 10:00:00"), all taken as UTC.
namespace DateText {
std::string Format(eng::UtcTime t);
std::optional<eng::UtcTime> Parse(std::string_view text);
}  // namespace DateText
