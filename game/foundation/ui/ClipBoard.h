#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Button.h"
#include "ui/Text.h"

// A name, a value and a copy button: the button puts the value on the system clipboard and
// says so in a toast.
class ClipBoard : public eng::Component {
public:
    // The toast's text in the localisation table.
    static constexpr const char* kCopiedKey = "COPIED_TOAST";

    // What is copied (a caption) and the value that is copied.
    eng::Handle<eng::Text> parameterNameText;
    eng::Handle<eng::Text> parameterText;
    eng::Handle<eng::Button> copyButton;

    void Start() override;
    void Copy();
};

// Registers "ClipBoard": the caption on the left, the value, and a copy button on the right, in
// a 780 x 100 box (the confirm dialog's copy row).
void RegisterClipBoardTemplate();
