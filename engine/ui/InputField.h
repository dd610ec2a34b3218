#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "input/Input.h"
#include "ui/Events.h"

namespace eng {

class Text;

// A one-line text entry. A tap focuses it and asks for the platform's text input; Enter or a tap
// elsewhere ends the edit. Typed text arrives through Input (Input::TypeText in tests);
// "Backspace" deletes the last character.
class InputField : public Component, public PointerHandler {
public:
    std::string text;
    Handle<Text> textComponent;
    // Shown while the text is empty.
    Handle<Text> placeholder;
    // In characters (code points); 0 = no limit.
    int characterLimit = 0;
    bool interactable = true;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    bool isFocused() const;
    // Replaces the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string value);
    void ActivateInputField();
    void DeactivateInputField();
    // The focused field, if any.
    static InputField* Focused();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(Vec2 position) override;
};

}  // namespace eng
