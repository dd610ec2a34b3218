#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// The renderer fits the 1080 x 1920 canvas into the main camera's viewport and clears the rest
// of the display with black (letterbox bars); the canvas area is cleared with backgroundColor.
class Camera : public Component {
public:
    // Fractions of the display: x, y, w, h in 0..1.
    Rect viewport{0, 0, 1, 1};
    float depth = 0;
    Color backgroundColor = Color::Black();
    // Width over height of the fitted box.
    float aspect = 9 / 16.f;

    // The active camera tagged "MainCamera" in the current world, else the active one with the
    // lowest depth (first created on ties); null when there is none.
    static Camera* Main();
};

// The window (or headless virtual display) size in pixels.
Vec2 DisplaySize();
// Set by the app loop when the window opens or resizes.
void SetDisplaySize(Vec2 pixels);
// Where the canvas lands on the display, in display pixels (the main camera's letterbox).
Rect CanvasScreenRect();
// Display pixels to canvas units and back, through the letterbox.
Vec2 ScreenToCanvas(Vec2 pixels);
Vec2 CanvasToScreen(Vec2 canvas);

}  // namespace eng
