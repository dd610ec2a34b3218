#include "foundation/ui/ConfirmModal.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "foundation/ui/ShellUi.h"
#include "ui/Image.h"

void ConfirmModal::Open() {
    ModalBase::Open();
    resault = Process::NOW;
    if (!isInit) {
        // Bound once: binding at every Open would stack listeners.
        if (eng::Button* yes = yesButton.Get()) yes->onClick.AddListener([this] { Answer(Process::COMPLETED); });
        if (eng::Button* no = noButton.Get()) no->onClick.AddListener([this] { Answer(Process::FAILED); });
        isInit = true;
    }
    StopRoutine(answerWatch_);
    answerWatch_ = StartRoutine(AnswerWatch());
}

void ConfirmModal::Close() {
    ModalBase::Close();
    StopRoutine(answerWatch_);
    resault = Process::NOW;
    Handler = nullptr;
    if (eng::Object* copy = clipBoard.Get()) copy->SetActive(false);
}

void ConfirmModal::Answer(Process answer) {
    // The first press wins.
    if (resault == Process::NOW) resault = answer;
}

eng::Routine ConfirmModal::AnswerWatch() {
    while (resault == Process::NOW) co_await eng::NextFrame();
    // A copy: the handler usually closes the dialog, which clears Handler under our feet.
    Confirm handler = Handler;
    if (handler) handler(resault);
}

void ConfirmModal::ChangeButton(bool select) {
    if (eng::Button* yes = yesButton.Get()) yes->gameObject().SetActive(true);
    if (eng::Button* no = noButton.Get()) no->gameObject().SetActive(select);
}

void ConfirmModal::OpenClipBoard(const std::string& paraName, const std::string& parameter) {
    eng::Object* copy = clipBoard.Get();
    if (!copy) {
        Loggeer::ErrorLog("ConfirmModal has no copy widget");
        return;
    }
    auto setText = [copy](const char* name, const std::string& value) {
        if (eng::Object* o = copy->Find(name))
            if (auto* text = o->GetComponent<eng::Text>()) text->text = value;
    };
    setText("parameterNameText", paraName);
    setText("parameterText", parameter);
    copy->SetActive(true);
}

namespace {

// Layout in canvas units, at the pictures' own sizes: a 900 x 700 panel on the canvas centre.
constexpr eng::Vec2 kPanelSize{900, 700};
constexpr eng::Vec2 kButtonSize{360, 140};
constexpr float kButtonY = 210;
constexpr float kButtonX = 200;

eng::Button* AnswerButton(eng::World& world, eng::Object* panel, const std::string& name, const std::string& sprite,
                          const std::string& captionKey, float x, eng::Color fallback) {
    eng::Image* face = ShellUi::Picture(world, panel, name, sprite, {x, kButtonY}, kButtonSize, true);
    face->sliced = true;
    // Until the picture exists the button is still a visible, readable block.
    if (!face->sprite) face->color = fallback;
    auto* button = face->gameObject().AddComponent<eng::Button>();
    // Built at start-up, before the player's language is known.
    eng::Text* label =
        ShellUi::LayoutText(ShellUi::Label(world, &face->gameObject(), "Label", "", {0, -4},
                                           {kButtonSize.x - 40, kButtonSize.y - 20}, 50, ShellUi::kPaper),
                            captionKey);
    label->bold = true;
    label->outlineColor = eng::Color::Rgb(0x2b2540, 0.6f);
    return button;
}

eng::Object* BuildConfirmModal(eng::World& world, eng::Object* parent) {
    eng::Object* root =
        ShellUi::CanvasRoot(world, parent, "ConfirmModal", ConfirmModal::kSortingLayer, ConfirmModal::kSortingOrder);
    // Built inactive: nothing of the dialog wakes before its first Open.
    root->SetActive(false);
    auto* modal = root->AddComponent<ConfirmModal>();

    // The dim stops taps on the screen behind while the dialog is up.
    ShellUi::Fill(world, root, "Blocker", ShellUi::kDim, {0, 0}, {1080, 1920}, true);

    eng::Image* panel = ShellUi::Picture(world, root, "Window", "UI/panel", {0, 0}, kPanelSize, true);
    panel->sliced = true;
    if (!panel->sprite) panel->color = ShellUi::kPaper;
    eng::Object* p = &panel->gameObject();
    modal->windowRect = p->handle();

    eng::Text* titleText = ShellUi::Label(world, p, "Title", "", {0, -240}, {800, 90}, 56);
    titleText->bold = true;
    modal->title = eng::HandleOf(titleText);
    modal->message = eng::HandleOf(ShellUi::Label(world, p, "Message", "", {0, -50}, {780, 260}, 42));

    // The copy row with its button; a plain row when the widget is not registered (tests).
    eng::Object* copy = eng::Templates::Has("ClipBoard") ? world.Instantiate("ClipBoard", p) : nullptr;
    if (copy) {
        copy->transform.position = {0, 90};
    } else {
        copy = ShellUi::Node(world, p, "ClipBoard", {0, 90}, {780, 100});
        ShellUi::Label(world, copy, "parameterNameText", "", {-250, 0}, {260, 90}, 36);
        ShellUi::Label(world, copy, "parameterText", "", {130, 0}, {500, 90}, 40, ShellUi::kAccent);
    }
    copy->SetActive(false);
    modal->clipBoard = copy->handle();

    modal->yesButton =
        eng::HandleOf(AnswerButton(world, p, "YesButton", "UI/button_yes", "CONFIRM_YES", -kButtonX, ShellUi::kAccent));
    modal->noButton =
        eng::HandleOf(AnswerButton(world, p, "NoButton", "UI/button_no", "CONFIRM_NO", kButtonX, ShellUi::kInk));
    return root;
}

}  // namespace

void RegisterConfirmModalTemplate() { eng::Templates::Register("ConfirmModal", BuildConfirmModal); }
