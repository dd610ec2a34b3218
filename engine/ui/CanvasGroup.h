#pragma once
#include "core/Component.h"

namespace eng {

class Object;

// Multiplies the alpha of everything below it. Alpha 0 or !blocksRaycasts means no pointer hits
// below it; !interactable turns the buttons, toggles and fields below it off.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when a group on `o` or above it is not interactable.
    static bool AllowsInteraction(const Object& o);
};

}  // namespace eng
