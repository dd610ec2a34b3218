#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "story/script/ADVCommandData.h"

// Parameter types of the script. Blanks (space, tab) around a number or truth value are allowed;
// names and text keys are taken as written.
namespace ADVParam {
std::optional<int> Integer(std::string_view field);
// A point-separated decimal, read the same in every locale; "inf" and "nan" are refused.
std::optional<float> Decimal(std::string_view field);
// "True" or "False" in any letter case.
std::optional<bool> Truth(std::string_view field);
}  // namespace ADVParam

// A script line with its parameters read and checked, ready for its handler. Which members a
// command uses is told beside each one.
struct ADVLine {
    static constexpr int kSlots = 3;
    static constexpr int kPositions = 3;

    ADVCommand command = ADVCommand::ERROR;
    // Character slot 0..2 (CH* commands).
    int slot = 0;
    // Stage position 0..2 (CHSET, CHMOVE) or sorting order (CHSORT).
    int number = 0;
    // Show (CHDISP, TEXTDISP), fade in (CHFADE, BGFADE).
    bool flag = false;
    // Face offset (CHFACE), effect position (EFFECT); x is the force of a shake.
    float x = 0, y = 0;
    // Fades, shakes, WAIT, VIVE.
    float seconds = 0;
    // CHCOLOR, BGCOLOR.
    eng::Color color;
    // Picture, effect, music or sound name.
    std::string name;
    // Text keys: the speaker and the line (TEXT), the title (TITLE).
    std::string key;
    std::string key2;
};

// Reads the parameters `command` takes from `param` (extra ones are ignored). None, with the
// reason in `why`, when one is missing or malformed or a slot or position is outside 0..2.
std::optional<ADVLine> DecodeADVLine(ADVCommand command, const std::vector<std::string>& param, std::string* why);
