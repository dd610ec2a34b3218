#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Text.h"

// Puts the English text of a layout label in place on a non-Japanese device. Acts once, when
// the object first runs (Start: the template has wired the fields by then), so a language
// change later in the run reaches only screens made afterwards.
class TextLanguage : public eng::Component {
public:
    // Unset: the text on the same object.
    eng::Handle<eng::Text> text;
    std::string englishText;
    int englishFontSize = 40;

    void Start() override;
};
