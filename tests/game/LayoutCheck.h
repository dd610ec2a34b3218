#pragma once
#include <cstdint>
#include <string>

#include "core/Math.h"

// Layout checks on canvas rectangles, for the screens' tests.
namespace layout {

inline bool Overlap(eng::Rect a, eng::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool Inside(eng::Rect outer, eng::Rect inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The width of one line of text in the game's bold face, a little generous: a full em for a CJK
// or other wide character, 0.58 em for the rest (its capitals run about 0.56). A text box
// narrower than this wraps its line.
inline float LineWidth(const std::string& text, int fontSize) {
    float ems = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ems += length >= 3 ? 1.0f : 0.58f;
        i += length;
    }
    return ems * static_cast<float>(fontSize);
}

}  // namespace layout
