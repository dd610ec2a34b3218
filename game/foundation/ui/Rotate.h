#pragma once
#include "core/Component.h"

// Spins its object about the view axis, `speed` degrees a frame (frame-bound, as designed).
class Rotate : public eng::Component {
public:
    float speed = 20;

    void Update() override;
};
