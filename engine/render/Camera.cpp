#include "render/Camera.h"

#include <algorithm>

#include "core/Object.h"
#include "core/Time.h"
#include "core/World.h"

namespace eng {

namespace {
// Without a window, the display is the canvas itself (the screenshot size).
Vec2 gDisplay{kCanvasWidth, kCanvasHeight};
}  // namespace

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : w->FindAll<Camera>()) {
        if (c->gameObject().IsDestroyPending()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

Vec2 DisplaySize() { return gDisplay; }

void SetDisplaySize(Vec2 pixels) { gDisplay = {std::max(1.f, pixels.x), std::max(1.f, pixels.y)}; }

Rect CanvasScreenRect() {
    Vec2 d = DisplaySize();
    Rect vp{0, 0, 1, 1};
    float aspect = kCanvasWidth / kCanvasHeight;
    if (Camera* cam = Camera::Main()) {
        vp = cam->viewport;
        if (cam->aspect > 0) aspect = cam->aspect;
    }
    Rect px{vp.x * d.x, vp.y * d.y, vp.w * d.x, vp.h * d.y};
    if (px.w <= 0 || px.h <= 0) return {px.x, px.y, 0, 0};
    // The widest box of the canvas aspect that fits, centred: bars on the sides or top and bottom.
    float w = px.w, h = px.w / aspect;
    if (h > px.h) {
        h = px.h;
        w = px.h * aspect;
    }
    return {px.x + (px.w - w) / 2, px.y + (px.h - h) / 2, w, h};
}

Vec2 ScreenToCanvas(Vec2 pixels) {
    Rect r = CanvasScreenRect();
    if (r.w <= 0 || r.h <= 0) return {};
    return {(pixels.x - r.x) * kCanvasWidth / r.w, (pixels.y - r.y) * kCanvasHeight / r.h};
}

Vec2 CanvasToScreen(Vec2 canvas) {
    Rect r = CanvasScreenRect();
    return {r.x + canvas.x * r.w / kCanvasWidth, r.y + canvas.y * r.h / kCanvasHeight};
}

}  // namespace eng
