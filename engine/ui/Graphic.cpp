/*
 * Works out the boxes that graphics and sprite renderers draw in.
 */
#include "ui/Graphic.h"

#include <cmath>

#include "core/Object.h"
#include "render/SpriteRenderer.h"

namespace eng {

Rect Graphic::DrawRect() const { return gameObject().WorldRect(); }

Rect SpriteRenderer::DrawRect() const {
    const Object& o = gameObject();
    // The sprite's own size is used only when both transform extents are 0; fabs below keeps a
    // mirrored scale from giving a negative width.
    if (o.transform.size.x != 0 || o.transform.size.y != 0 || !sprite) return o.WorldRect();
    Vec2 c = o.WorldPosition();
    Vec2 s = o.WorldScale();
    float w = sprite->size.x * std::fabs(s.x), h = sprite->size.y * std::fabs(s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace eng
