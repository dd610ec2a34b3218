/*
 * Builds the common pieces of the home dialogs on top of ShellUi, adding the push animation, text
 * style and caption access that plain ShellUi parts lack. Frame comes first: it fills a Dialog
 * whose panel and size CloseCross then needs for placing its button. The button builders return
 * the component without a click action, which the caller adds.
 */
#include "home/HomeUi.h"

#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"

namespace HomeUi {

namespace {

constexpr float kPanelBorder = 90;

}  // namespace

std::string Text(const std::string& key) { return Localize::GetText(key); }

const char* Pick(const char* japanese, const char* english) {
    return UserData::IsJapaneseLanguage() ? japanese : english;
}

// Later children are laid over earlier ones, so the order matters: dim, then window with panel,
// then ribbon and title. The dim hangs on the root and not on the window, so it stays full-screen
// while ModalBase scales the window.
Dialog Frame(eng::World& world, ModalBase* modal, const std::string& title, eng::Vec2 size, float y) {
    Dialog d;
    d.root = &modal->gameObject();
    d.size = size;
    ShellUi::Fill(world, d.root, "Dim", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    d.window = ShellUi::Node(world, d.root, "Window", {0, y}, size);
    modal->windowRect = d.window->handle();
    d.panel = &ShellUi::Framed(world, d.window, "Panel", "UI/panel", {0, 0}, size, kPanelBorder, true)->gameObject();
    if (!title.empty()) {
        // Negative y is up. With a height of 1000 the ribbon's centre is at -480 and it reaches
        // from -545 to -415, straddling the panel's top edge at -500.
        ShellUi::Framed(world, d.panel, "Ribbon", "UI/button", {0, -size.y / 2 + 20}, {560, 130}, 48);
        eng::Text* t = Figure(world, d.panel, "Title", title, {0, -size.y / 2 + 14}, {520, 110}, 56);
        t->outlineWidth = 5;
    }
    return d;
}

eng::Button* CloseCross(eng::World& world, const Dialog& dialog) {
    // The centre lies 30 units inside both edges, so the 120-unit badge hangs 30 units over the
    // corner. For a panel 900 wide it covers x from 360 to 480, the edge being at 450.
    eng::Image* face = ShellUi::Picture(world, dialog.panel, "CloseButton", "UI/badge",
                                        {dialog.size.x / 2 - 30, -dialog.size.y / 2 + 30}, {120, 120}, true);
    eng::Object* o = &face->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    o->AddComponent<ButtonPushAnimation>();
    Figure(world, o, "Cross", "\xC3\x97", {0, -6}, {120, 120}, 80);
    return button;
}

eng::Button* Button(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                    eng::Vec2 pos, eng::Vec2 size, int fontSize) {
    eng::Button* b = ShellUi::TextButton(world, parent, name, caption, pos, size, {});
    b->gameObject().AddComponent<ButtonPushAnimation>();
    // The size is set afterwards through the caption, since TextButton is given none.
    if (eng::Text* t = CaptionOf(b)) t->fontSize = fontSize;
    return b;
}

eng::Button* PictureButton(eng::World& world, eng::Object* parent, const std::string& name, const std::string& sprite,
                           eng::Vec2 pos, eng::Vec2 size) {
    eng::Image* face = ShellUi::Picture(world, parent, name, sprite, pos, size, true);
    face->preserveAspect = true;
    eng::Object* o = &face->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    o->AddComponent<ButtonPushAnimation>();
    return button;
}

eng::Text* Figure(eng::World& world, eng::Object* parent, const std::string& name, const std::string& text,
                  eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color) {
    eng::Text* t = ShellUi::Label(world, parent, name, text, pos, size, fontSize, color);
    t->bold = true;
    t->outlineColor = kRibbonOutline;
    return t;
}

// Relies on the child being named "Label". A null button, a missing child or a child without a
// text gives null, so callers test the result.
eng::Text* CaptionOf(eng::Button* button) {
    eng::Object* o = button ? button->gameObject().Find("Label") : nullptr;
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

void SetShown(eng::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Standby(bool on) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(on);
}

void Toast(const std::string& text) {
    if (SceneManager* manager = SceneManager::Instance()) manager->PopupCoroutine(text);
}

}  // namespace HomeUi
