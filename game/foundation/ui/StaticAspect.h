#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "render/Camera.h"

// The viewport, in fractions of the display, that shows `aspect` (width, height) as large as
// possible and centred: bars left and right on a wide display, top and bottom on a tall one.
// A display of zero width or height (a minimised window) gets the full viewport; callers skip
// the fit then, so nothing divides by zero.
eng::Rect FitViewport(float displayW, float displayH, eng::Vec2 aspect = {9, 16});

// Keeps the main camera's picture at 9:16 on any display; a background camera clears the bars.
class StaticAspect : public eng::Component {
public:
    eng::Vec2 aspect{9, 16};
    eng::Color backgroundColor = eng::Color::Black();
    float aspectRate = 9.f / 16.f;
    eng::Handle<eng::Camera> _camera;
    static inline eng::Handle<eng::Camera> _backgroundCamera;

    void Start() override;
    void Update() override;

    // Fits `_camera` to the display now; does nothing for a zero-sized display.
    void Fit();
    // True while the camera already shows `aspectRate` (despite the name: then nothing changes).
    bool IsChangeAspect() const;

private:
    void MakeBackgroundCamera();
};
