#pragma once
#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/Process.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Text.h"

// The one shared yes/no dialog. A caller sets `message`, calls Open, then either sets `Handler`
// (called once with the answer) or polls `resault`; the caller closes the dialog.
class ConfirmModal : public ModalBase {
public:
    using Confirm = std::function<void(Process)>;

    // Above every screen; the standby overlay and the screen-change cover sit higher still.
    static inline const std::string kSortingLayer = "UI";
    static constexpr int kSortingOrder = 500;

    eng::Handle<eng::Text> title;
    eng::Handle<eng::Text> message;
    eng::Handle<eng::Button> yesButton;
    eng::Handle<eng::Button> noButton;
    // The copy widget inside the dialog, hidden unless opened. It holds two texts named
    // "parameterNameText" and "parameterText".
    eng::Handle<eng::Object> clipBoard;
    Process resault = Process::NOW;
    Confirm Handler;

    void Open() override;
    void Close() override;
    // False leaves only the yes button: a one-button notice.
    void ChangeButton(bool select);
    void OpenClipBoard(const std::string& paraName, const std::string& parameter);

private:
    eng::Routine AnswerWatch();
    void Answer(Process answer);

    // One watch at a time: Open and Close stop it, so a handler never runs twice for one opening.
    eng::RoutineHandle answerWatch_;
};

// Registers the template "ConfirmModal": a dim over the whole canvas and a centred panel with
// the title, the message and the two buttons. The dialog starts inactive.
void RegisterConfirmModalTemplate();
