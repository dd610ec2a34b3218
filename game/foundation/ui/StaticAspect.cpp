#include "foundation/ui/StaticAspect.h"

#include <cmath>

#include "core/Object.h"
#include "core/World.h"

eng::Rect FitViewport(float displayW, float displayH, eng::Vec2 aspect) {
    if (displayW <= 0 || displayH <= 0 || aspect.x <= 0 || aspect.y <= 0) return {0, 0, 1, 1};
    float target = aspect.y / aspect.x;
    float screen = displayH / displayW;
    if (target > screen) {
        float w = screen / target;
        return {(1 - w) * 0.5f, 0, w, 1};
    }
    float h = target / screen;
    return {0, (1 - h) * 0.5f, 1, h};
}

namespace {
// The camera's aspect as the display shows it now: its viewport in pixels, width over height.
float ShownAspect(const eng::Camera& cam) {
    eng::Vec2 d = eng::DisplaySize();
    float h = cam.viewport.h * d.y;
    return h > 0 ? cam.viewport.w * d.x / h : 0;
}
}  // namespace

void StaticAspect::Start() {
    aspectRate = aspect.x / aspect.y;
    _camera = eng::HandleOf(eng::Camera::Main());
    if (!_backgroundCamera) MakeBackgroundCamera();
    Fit();
}

void StaticAspect::Update() {
    if (!IsChangeAspect()) Fit();
}

bool StaticAspect::IsChangeAspect() const {
    const eng::Camera* cam = _camera.Get();
    if (!cam) return true;
    eng::Vec2 d = eng::DisplaySize();
    // Nothing to fit on a zero-sized display: leave the last viewport alone.
    if (d.x <= 0 || d.y <= 0) return true;
    return std::fabs(ShownAspect(*cam) - aspectRate) < 1e-4f;
}

void StaticAspect::Fit() {
    eng::Camera* cam = _camera.Get();
    if (!cam) return;
    eng::Vec2 d = eng::DisplaySize();
    if (d.x <= 0 || d.y <= 0) return;
    cam->viewport = FitViewport(d.x, d.y, aspect);
    cam->aspect = ShownAspect(*cam);
}

void StaticAspect::MakeBackgroundCamera() {
    eng::Object* obj = world().CreateObject("Background Color Camera");
    auto* cam = obj->AddComponent<eng::Camera>();
    // Drawn before every other camera; it only clears, so it fills the bars.
    cam->depth = -99;
    cam->backgroundColor = backgroundColor;
    _backgroundCamera = eng::HandleOf(cam);
}
