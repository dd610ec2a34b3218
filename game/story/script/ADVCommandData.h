#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a story script: the keyword as written and the fields after it, in order.
struct ADVCommandData {
    std::string command;
    std::vector<std::string> param;

    bool operator==(const ADVCommandData&) const = default;
};

// The script keywords; the names are the keywords, the values select the handler.
enum class ADVCommand : int {
    CHSET = 0,
    CHDEL = 1,
    CHIMG = 2,
    CHFACE = 3,
    CHDISP = 4,
    CHMOVE = 5,
    CHFADE = 6,
    CHSHAKE = 7,
    CHCOLOR = 8,
    CHSORT = 9,
    BGSET = 10,
    BGFADE = 11,
    BGSHAKE = 12,
    BGCOLOR = 13,
    TEXT = 14,
    TEXTDISP = 15,
    TITLE = 16,
    WAIT = 17,
    EFFECT = 18,
    VIVE = 19,
    BGM = 20,
    SE = 21,
    END = 22,
    ERROR = 23
};

const char* ToString(ADVCommand command);
// The command a keyword names: blanks around it are ignored, the rest must equal a name exactly
// (case included; numbers name nothing). No log: the player writes the error line.
std::optional<ADVCommand> ADVCommandFromKeyword(std::string_view keyword);
