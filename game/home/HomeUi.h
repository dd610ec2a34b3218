#pragma once
#include <functional>
#include <string>

#include "core/Math.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "foundation/ui/ShellUi.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

// The home hub's share of the UI kit: the dialog frame every home dialog uses (dim, window,
// panel, title ribbon, round close button), buttons that give under the finger, item rows and
// the texts of the localisation table. Positions are canvas units from the parent's centre.
namespace HomeUi {

inline constexpr eng::Color kRibbonOutline = eng::Color::Rgb(0x7a2336, 0.85f);
inline constexpr eng::Color kSoftInk = eng::Color::Rgb(0x6b6080);
inline constexpr eng::Color kGold = eng::Color::Rgb(0xffd23f);
inline constexpr eng::Color kGoldOutline = eng::Color::Rgb(0x8a4b00);

// The text of a localisation key in the player's language.
std::string Text(const std::string& key);
// The Japanese or the English literal, by the player's language.
const char* Pick(const char* japanese, const char* english);

struct Dialog {
    // The dialog's object (inactive once built), the window ModalBase scales, and its panel.
    eng::Object* root = nullptr;
    eng::Object* window = nullptr;
    eng::Object* panel = nullptr;
    eng::Vec2 size;
};

// A dim that takes every tap, a window of `size` at `y` with the paper panel and, when `title`
// is not empty, a ribbon across its top edge. The modal's windowRect is set.
Dialog Frame(eng::World& world, ModalBase* modal, const std::string& title, eng::Vec2 size, float y = 0);
// The round "x" on the panel's top-right corner.
eng::Button* CloseCross(eng::World& world, const Dialog& dialog);
// A framed button with a caption that gives under the finger.
eng::Button* Button(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                    eng::Vec2 pos, eng::Vec2 size, int fontSize = 46);
// A round picture button (the header's, the home screen's corner buttons).
eng::Button* PictureButton(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                           eng::Vec2 pos, eng::Vec2 size);
// A bold label with the ribbon's outline, for numbers on pictures.
eng::Text* Figure(eng::World& world, eng::Object* parent, const std::string& name, const std::string& text,
                  eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color = ShellUi::kPaper);
// The caption of a button built by Button.
eng::Text* CaptionOf(eng::Button* button);
void SetShown(eng::Object* o, bool shown);
template <typename T>
void SetShown(const eng::Handle<T>& c, bool shown) {
    if (T* t = c.Get()) {
        if constexpr (std::is_same_v<T, eng::Object>)
            t->SetActive(shown);
        else
            t->gameObject().SetActive(shown);
    }
}
// The standby overlay, on or off.
void Standby(bool on);
// Holds the standby overlay for as long as it lives: a routine that is stopped midway still
// takes the overlay down, so the game never stays locked.
struct StandbyScope {
    StandbyScope() { Standby(true); }
    ~StandbyScope() { Standby(false); }
    StandbyScope(const StandbyScope&) = delete;
    StandbyScope& operator=(const StandbyScope&) = delete;
};
void Toast(const std::string& text);

}  // namespace HomeUi

namespace HomeUi {
// A full-screen node under `canvas` carrying a new component T: the dialog's object.
template <typename T>
T* DialogRoot(eng::World& world, eng::Object* canvas, const std::string& name) {
    return ShellUi::Node(world, canvas, name, {0, 0}, {1080, 1920})->AddComponent<T>();
}
}  // namespace HomeUi
