#pragma once
#include "core/Component.h"

namespace eng {

// Clips everything below this object to its box: images, texts, sprites and drawables of the
// subtree are drawn only inside it (a scissor rectangle), and nothing outside it can be hit.
// Nested masks and scroll views intersect. The object's own graphics are not clipped.
class RectMask2D : public Component {};

}  // namespace eng
