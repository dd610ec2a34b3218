/*
 * Builds the stage grid, indexed [x][y], from the board text. Each pass of the loop cuts out one
 * line, splits it at its commas and turns the first four fields into integers. A line that fails
 * the integer or the board test is dropped on its own, so the rest of the stage still loads.
 */
#include "puzzle/board/StageBoardFile.h"

#include <optional>
#include <vector>

#include "foundation/support/Loggeer.h"
#include "platform/Csv.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

// Returns views into the caller's text, not copies. Empty fields are kept: "3,,5" gives three
// fields, the middle one empty.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

StageGrid StageBoardFile::Parse(std::string_view text, const std::string& name) {
    StageGrid grid{};
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Stepping past size() ends the loop after the last line, with or without a closing
        // newline.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlank(line)) continue;
        auto fields = Split(line);
        std::optional<int> v[4];
        // Fields after the fourth are ignored, so "1,2,3,4,note" still counts.
        bool ok = fields.size() >= 4;
        for (int i = 0; ok && i < 4; ++i) ok = (v[i] = eng::ParseInt(fields[static_cast<size_t>(i)])).has_value();
        std::string where = name + ":" + std::to_string(lineNumber) + ": \"" + std::string(line) + "\"";
        if (!ok) {
            Loggeer::ErrorLog(where + " is not x,y,blockID,slotID; skipped");
            continue;
        }
        // Must come before the casts below, where a negative coordinate would become a huge index.
        if (!PuzzleLayout::OnBoard(*v[0], *v[1])) {
            Loggeer::ErrorLog(where + " is off the board; skipped");
            continue;
        }
        grid[static_cast<size_t>(*v[0])][static_cast<size_t>(*v[1])] = {*v[2], *v[3]};
    }
    return grid;
}
