#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "ui/Image.h"
#include "ui/Text.h"

class SceneManager;

// The toast: a short text that fades in, stays 1.5 s and fades out. Lives with the scene
// manager; a new toast stops the one running, so two never fight over the text.
class PopupText : public eng::Component {
public:
    static constexpr double kHoldSeconds = 1.5;

    eng::Handle<eng::Text> text;
    // Transparent white and opaque white: the two ends of the fade.
    eng::Color s{1, 1, 1, 0};
    eng::Color e{1, 1, 1, 1};
    // The plate behind the text, faded with it (optional).
    eng::Handle<eng::Image> plate;

    // Stops a running toast and starts DisplayText(str) on this object.
    void Show(const std::string& str);
    // "" keeps the text as it is (the last toast left it empty).
    eng::Routine DisplayText(std::string str);
    // Makes the scene manager's toasts show here.
    void ConnectTo(SceneManager& manager);

private:
    void Apply(eng::Color color);
    eng::Routine Fade(eng::Color from, eng::Color to);

    eng::RoutineHandle running_;
};

// Registers "PopupText": the toast on its own canvas, above the screens and the shared dialog.
void RegisterPopupTextTemplate();
