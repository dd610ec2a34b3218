/*
 * Edits one line of UTF-8 text for whichever field holds the single shared focus. Update gathers
 * typed text and keys into a new value, SetText limits and publishes it, and LateUpdate copies the
 * result to the widgets. Activation and deactivation move the focus and switch platform text input
 * along with it.
 */
#include "ui/InputField.h"

#include "core/Object.h"
#include "core/World.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace eng {

namespace {

Handle<InputField> gFocused;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` code points of `s`.
std::string CutTo(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // n counts the code points before this one, so limit 2 cuts "aéb" at byte 3, after both
        // bytes of é.
        if (n++ == limit) return s.substr(0, i);
    }
    return s;
}

void PopCodePoint(std::string& s) {
    // Continuation bytes come off first; the loop stops once the lead byte is gone too.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if (!IsContinuation(c)) break;
    }
}

// The caret blinks twice a second.
constexpr uint64_t kCaretHalfPeriodFrames = 15;

}  // namespace

bool InputField::isFocused() const { return gFocused.Get() == this; }

InputField* InputField::Focused() { return gFocused.Get(); }

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value = CutTo(value, static_cast<size_t>(characterLimit));
    if (value == text) return;
    text = std::move(value);
    onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::AllowsInteraction(gameObject())) return;
    if (isFocused()) return;
    // The old field must finish first: its deactivation turns text input off, which would undo the
    // request below.
    if (InputField* other = Focused()) other->DeactivateInputField();
    gFocused = HandleAs<InputField>();
    Input::SetTextInputWanted(true);
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus goes before the listeners run, so a nested deactivate returns at once.
    gFocused.Reset();
    Input::SetTextInputWanted(false);
    onEndEdit.Invoke(text);
}

void InputField::Update() {
    if (!isFocused()) return;
    // Working on a copy lets SetText compare old and new and report one change at most.
    std::string value = text;
    value += Input::TakeTypedText();
    if (Input::GetKeyDown("Backspace")) PopCodePoint(value);
    // Newlines never go into a one-line field.
    std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    SetText(std::move(value));
    // Checked after SetText so onEndEdit receives what was typed this frame.
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) DeactivateInputField();
}

void InputField::LateUpdate() {
    if (Text* t = textComponent.Get()) {
        bool caret = isFocused() && (world().frameCount() / kCaretHalfPeriodFrames) % 2 == 0;
        // The caret goes into the widget's string only, never into the field's value.
        t->text = caret ? text + "|" : text;
    }
    if (Text* p = placeholder.Get()) p->gameObject().SetActive(text.empty() && !isFocused());
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnPointerClick(Vec2) { ActivateInputField(); }

}  // namespace eng
