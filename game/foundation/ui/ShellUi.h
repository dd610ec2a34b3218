#pragma once
#include <functional>
#include <string>

#include "core/Math.h"
#include "core/Object.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerArea.h"
#include "ui/Text.h"

// Small builders for the shell's templates. Positions are canvas units relative to the
// parent's centre; sizes are the widget's box.
namespace ShellUi {

// The shell's palette: warm paper on deep indigo.
inline constexpr eng::Color kInk = eng::Color::Rgb(0x2b2540);
inline constexpr eng::Color kPaper = eng::Color::Rgb(0xfff8ec);
inline constexpr eng::Color kAccent = eng::Color::Rgb(0xe8506a);
inline constexpr eng::Color kDim = eng::Color::Rgb(0x120e1e, 0.62f);

eng::Object* Node(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size);
// A full-screen canvas root (1080 x 1920) under `parent`.
eng::Object* CanvasRoot(eng::World& world, eng::Object* parent, const std::string& name, const std::string& layer,
                        int order);
// A picture by resource path; `raycast` decides whether it stops taps.
eng::Image* Picture(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                    eng::Vec2 pos, eng::Vec2 size, bool raycast = false);
// A framed picture (UI/panel, UI/button) stretched by 9-slice: its corners keep their size.
// `border` is the frame's width in pixels on every side.
eng::Image* Framed(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                   eng::Vec2 pos, eng::Vec2 size, float border, bool raycast = false);
// A solid rectangle.
eng::Image* Fill(eng::World& world, eng::Object* parent, const std::string& name, eng::Color color, eng::Vec2 pos,
                 eng::Vec2 size, bool raycast = false);
eng::Text* Label(eng::World& world, eng::Object* parent, const std::string& name, const std::string& text,
                 eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color = kInk);
// Gives a label built before the player's language is known (the shell's overlays and dialogs)
// the text of a localisation key: Japanese in the layout, the English put in by a TextLanguage
// when the label first shows. Returns the label.
eng::Text* LayoutText(eng::Text* label, const std::string& key);
// A full-screen target that draws nothing, for a screen that a tap anywhere leads on. Add it last:
// it lies over the screen's own pictures and texts and under every dialog and overlay above.
eng::PointerArea* TapArea(eng::World& world, eng::Object* parent);
// A panel-picture button with a centred caption.
eng::Button* TextButton(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                        eng::Vec2 pos, eng::Vec2 size, std::function<void()> onClick);

// A one-line entry: a white box with a thin ink frame, its text left-aligned, and a faint
// placeholder while it is empty.
eng::InputField* Field(eng::World& world, eng::Object* parent, const std::string& name, const std::string& placeholder,
                       eng::Vec2 pos, eng::Vec2 size, int fontSize = 38);

}  // namespace ShellUi
