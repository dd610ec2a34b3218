#pragma once
#include <string>

#include "ui/Graphic.h"

namespace eng {

// A label in the CJK font (setting "fontPath"), wrapped to the box width. With richText,
// <color=red>..</color>, <color=#rrggbb>..</color> and <color=#rrggbbaa> colour runs and
// <b>..</b> makes a run bold.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // Canvas units (the line height is about 1.4 times this).
    int fontSize = 40;
    enum class Align { Left, Center, Right };
    Align align = Align::Center;
    enum class VAlign { Top, Middle, Bottom };
    VAlign valign = VAlign::Middle;
    bool bold = false;
    // Drawn around the glyphs when not fully transparent.
    Color outlineColor = Color::Clear();
    // Outline thickness in canvas units.
    float outlineWidth = 3;
    bool richText = true;
    float lineSpacing = 1;
};

}  // namespace eng
