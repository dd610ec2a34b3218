/*
 * Maps script keywords to command values and back through one name table, so both directions
 * agree.
 */
#include "story/script/ADVCommandData.h"

#include <array>

namespace {

// A name's index is its enum value (TEXT is at index 14), so a new command goes at the same place
// in both lists.
constexpr std::array<const char*, 24> kNames{"CHSET",   "CHDEL",   "CHIMG",   "CHFACE",   "CHDISP", "CHMOVE",
                                             "CHFADE",  "CHSHAKE", "CHCOLOR", "CHSORT",   "BGSET",  "BGFADE",
                                             "BGSHAKE", "BGCOLOR", "TEXT",    "TEXTDISP", "TITLE",  "WAIT",
                                             "EFFECT",  "VIVE",    "BGM",     "SE",       "END",    "ERROR"};

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

const char* ToString(ADVCommand command) {
    auto index = static_cast<size_t>(command);
    return index < kNames.size() ? kNames[index] : "ERROR";
}

std::optional<ADVCommand> ADVCommandFromKeyword(std::string_view keyword) {
    keyword = TrimBlanks(keyword);
    // ERROR is in the table too, so that word yields a value and not nullopt.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (keyword == kNames[i]) return static_cast<ADVCommand>(i);
    return std::nullopt;
}
