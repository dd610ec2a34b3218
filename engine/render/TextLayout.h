#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace eng {

// A piece of text in one colour and weight.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs: <color=name>, <color=#rrggbb>, <color=#rrggbbaa>, </color>, <b>,
// </b> (nesting allowed). Tags that are not understood stay as written. Without `rich`, one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich);

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Width of a string in one weight, in the caller's units.
using MeasureText = std::function<float(std::string_view text, bool bold)>;

// Greedy wrapping at spaces and between CJK characters; closing punctuation never starts a line;
// a word wider than the line is cut between characters; '\n' always breaks. maxWidth <= 0 means
// no wrapping. Empty text gives no lines.
std::vector<TextLine> WrapText(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure);

}  // namespace eng
