#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"

// Base of every dialog: shows and hides it with a short scale animation of its panel.
// The dialog's object is inactive until Open and goes inactive when the close animation ends,
// so callers may test activeSelf() to learn that a close has finished.
class ModalBase : public eng::Component {
public:
    // The panel that is scaled (not the dim behind it).
    eng::Handle<eng::Object> windowRect;
    // Scale step per frame: 5 frames to open, 6 to close in single precision.
    float scaleRate = 0.2f;

    virtual void Open();
    virtual void Close();
    virtual eng::Routine OpenCoroutine();
    virtual eng::Routine CloseCoroutine();

    // The open or close animation is still moving the panel.
    bool IsAnimating() const { return animation_.IsRunning(); }

protected:
    // Each dialog sets it at its first Open, so it binds its buttons only once.
    bool isInit = false;

private:
    void SetPanelScale(float s);
    eng::RoutineHandle animation_;
};
