/*
 * Copies the value text of a row to the system clipboard and confirms it with a toast.
 * BuildClipBoard assembles the row and fills the three handles, which Start and Copy rely on.
 * Start binds the button to Copy, which reads the text at the press, so a value changed later
 * needs no new binding.
 */
#include "foundation/ui/ClipBoard.h"

#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "platform/Device.h"

void ClipBoard::Start() {
    eng::Button* button = copyButton.Get();
    if (!button) {
        Loggeer::ErrorLog("ClipBoard on \"" + gameObject().name() + "\" has no copy button");
        return;
    }
    button->onClick.AddListener([self = HandleAs<ClipBoard>()] {
        if (ClipBoard* c = self.Get()) c->Copy();
    });
}

void ClipBoard::Copy() {
    eng::Text* value = parameterText.Get();
    if (!value) return;
    eng::CurrentDevice().SetClipboard(value->text);
    // The value is already copied here; without a scene manager only the toast is missing.
    if (SceneManager* manager = SceneManager::Instance()) manager->PopupCoroutine(Localize::GetText(kCopiedKey));
}

namespace {

constexpr eng::Vec2 kSize{780, 100};
constexpr eng::Vec2 kButtonSize{180, 90};

eng::Object* BuildClipBoard(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::Node(world, parent, "ClipBoard", {0, 0}, kSize);
    auto* clip = root->AddComponent<ClipBoard>();
    // Across the box, whose x runs from -390 to 390, the caption takes -380 to -160, the value
    // -150 to 190 and the button 210 to 390, so widening one runs into its neighbour.
    eng::Text* name = ShellUi::Label(world, root, "parameterNameText", "", {-270, 0}, {220, 90}, 34);
    name->align = eng::Text::Align::Left;
    eng::Text* value = ShellUi::Label(world, root, "parameterText", "", {20, 0}, {340, 90}, 40, ShellUi::kAccent);
    value->bold = true;
    eng::Button* copy =
        ShellUi::TextButton(world, root, "CopyButton", "", {kSize.x / 2 - kButtonSize.x / 2, 0}, kButtonSize, {});
    // Built before the language is chosen at start-up; the caption switches when first shown.
    if (eng::Object* caption = copy->gameObject().Find("Label"))
        if (auto* label = caption->GetComponent<eng::Text>()) ShellUi::LayoutText(label, "COPY_BUTTON");
    clip->parameterNameText = eng::HandleOf(name);
    clip->parameterText = eng::HandleOf(value);
    clip->copyButton = eng::HandleOf(copy);
    return root;
}

}  // namespace

void RegisterClipBoardTemplate() { eng::Templates::Register("ClipBoard", BuildClipBoard); }
