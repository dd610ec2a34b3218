#include "foundation/ui/ModalBase.h"

#include "foundation/support/Loggeer.h"

void ModalBase::SetPanelScale(float s) {
    if (eng::Object* panel = windowRect.Get()) panel->transform.scale = {s, s};
}

void ModalBase::Open() {
    if (!windowRect) Loggeer::ErrorLog("dialog \"" + gameObject().name() + "\" has no windowRect; it opens unanimated");
    SetPanelScale(0);
    gameObject().SetActive(true);
    StopRoutine(animation_);
    animation_ = StartRoutine(OpenCoroutine());
}

void ModalBase::Close() {
    StopRoutine(animation_);
    // A dialog that never opened (or whose parent is hidden) has nothing to animate.
    if (!gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    animation_ = StartRoutine(CloseCoroutine());
}

eng::Routine ModalBase::OpenCoroutine() {
    eng::Object* panel = windowRect.Get();
    if (!panel) co_return;
    for (;;) {
        // Single precision on purpose: the step counts (5 to open) depend on it.
        eng::Vec2 s = panel->transform.scale;
        s.x += scaleRate;
        s.y += scaleRate;
        panel->transform.scale = s;
        if (s.x >= 1.f) {
            panel->transform.scale = {1.f, 1.f};
            co_return;
        }
        co_await eng::NextFrame();
        if (!(panel = windowRect.Get())) co_return;
    }
}

eng::Routine ModalBase::CloseCoroutine() {
    eng::Object* panel = windowRect.Get();
    if (!panel) {
        gameObject().SetActive(false);
        co_return;
    }
    panel->transform.scale = {1.f, 1.f};
    for (;;) {
        eng::Vec2 s = panel->transform.scale;
        s.x -= scaleRate;
        s.y -= scaleRate;
        panel->transform.scale = s;
        // The fifth step leaves a value just above 0 in single precision: 6 steps.
        if (s.x <= 0.f) {
            panel->transform.scale = {0.f, 0.f};
            gameObject().SetActive(false);
            co_return;
        }
        co_await eng::NextFrame();
        if (!(panel = windowRect.Get())) {
            gameObject().SetActive(false);
            co_return;
        }
    }
}
