#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/script/ADVCommandData.h"

// Reads story scripts: the text resource "ADVData/<id>", one command a line. Holds no state.
class ADVReader {
public:
    static constexpr const char* kFolder = "ADVData/";

    // The script of story `file` in line order, or none (a red debug line) when there is no such
    // text resource. An empty script is an empty list, not none.
    std::optional<std::vector<ADVCommandData>> Read(const std::string& file) const;

    // Text to lines, with no other input: lines end at LF, CR or CRLF; exactly empty lines are
    // skipped; every other line is cut at each ',' (nothing trimmed, empty fields kept).
    static std::vector<ADVCommandData> Parse(std::string_view text);

    // An id names a script only when it is a plain relative name: not empty, no "..", no empty
    // part, no leading '/', no '\' or NUL anywhere.
    static bool IsUsableId(std::string_view id);
};
