#pragma once
#include <array>
#include <string>
#include <string_view>

#include "foundation/support/Config.h"

// The stage board file: lines "x,y,blockID,slotID" of signed decimal integers, any order, no
// header, blanks around numbers allowed. A later line for a cell replaces an earlier one; a
// cell no line names is (0, 0). blockID: below 1000 a block-table id (0 or less: empty),
// 1000 empty, 1001 generated, anything else empty. slotID: a cell-state id, 0 or less plain.
struct StageCell {
    int blockID = 0;
    int slotID = 0;
};
using StageGrid = std::array<std::array<StageCell, Config::FIELD_HEIGHT>, Config::FIELD_WIDTH>;

class StageBoardFile {
public:
    // Reads every line; a line without four integers, or off the board, is logged (with `name`
    // and its line number) and skipped. Blank lines are skipped quietly.
    static StageGrid Parse(std::string_view text, const std::string& name);
};
