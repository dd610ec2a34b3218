/*
 * Shows a toast by running one routine that fades text and plate in, holds them and fades them
 * out. Show restarts that routine, and ConnectTo routes the scene manager's popup calls to Show.
 * Fade drives the colours through Apply, which ties the plate's visibility to the text.
 */
#include "foundation/ui/PopupText.h"

#include <algorithm>

#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/ShellUi.h"

namespace {

eng::Color Blend(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Above the screens and the shared dialog (UI 500), below the screen-change cover (Overlay).
constexpr const char* kLayer = "UI";
constexpr int kOrder = 600;
// Pictured at its own size, a little above the bottom edge.
constexpr eng::Vec2 kPlateSize{800, 120};
// Positive y points down from the canvas centre: the plate covers y 560 to 680, with the bottom
// edge at 960.
constexpr float kPlateY = 620;

}  // namespace

void PopupText::Show(const std::string& str) {
    running_.Stop();
    running_ = StartRoutine(DisplayText(str));
    if (!running_) Loggeer::ErrorLog("PopupText: the toast is inactive; \"" + str + "\" not shown");
}

void PopupText::ConnectTo(SceneManager& manager) {
    // The manager keeps this function, so it holds a handle: once the toast is gone, a call does
    // nothing.
    manager.popupText = [self = HandleAs<PopupText>()](const std::string& str) {
        if (PopupText* popup = self.Get()) popup->Show(str);
    };
}

void PopupText::Apply(eng::Color color) {
    eng::Text* t = text.Get();
    if (t) t->color = color;
    // An empty toast shows nothing, plate included.
    if (eng::Image* p = plate.Get()) p->color.a = t && !t->text.empty() ? color.a : 0.f;
}

eng::Routine PopupText::Fade(eng::Color from, eng::Color to) {
    float b = 0;
    for (;;) {
        // The step counts frames, not time: at a FRAME_RATE of 60 a fade takes about 60 steps,
        // longer if frames are slow.
        b += 1.f / Config::FRAME_RATE;
        Apply(Blend(from, to, std::min(b, 1.f)));
        if (b >= 1.f) co_return;
        co_await eng::NextFrame();
    }
}

// Taken by value, because the routine outlives the call that passed the string.
eng::Routine PopupText::DisplayText(std::string str) {
    if (!str.empty())
        if (eng::Text* t = text.Get()) t->text = str;
    co_await Fade(s, e);
    co_await eng::WaitSeconds(kHoldSeconds);
    co_await Fade(e, s);
    Apply(s);
    // Cleared so that a later DisplayText("") finds an empty text, for which Apply keeps the plate
    // hidden too.
    if (eng::Text* t = text.Get()) t->text = "";
}

namespace {

eng::Object* BuildPopupText(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "PopupText", kLayer, kOrder);
    auto* popup = root->AddComponent<PopupText>();
    eng::Image* plate = ShellUi::Picture(world, root, "Plate", "UI/toast", {0, kPlateY}, kPlateSize);
    if (!plate->sprite) plate->color = ShellUi::kInk;
    plate->color.a = 0;
    eng::Text* label =
        ShellUi::Label(world, &plate->gameObject(), "Text", "", {0, -2}, {kPlateSize.x - 60, 90}, 42, popup->s);
    label->bold = true;
    popup->text = eng::HandleOf(label);
    popup->plate = eng::HandleOf(plate);
    return root;
}

}  // namespace

void RegisterPopupTextTemplate() { eng::Templates::Register("PopupText", BuildPopupText); }
