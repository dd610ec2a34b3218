#pragma once
#include <optional>
#include <string>

#include "core/Math.h"
#include "render/Sprite.h"

namespace eng {

// What a Drawable may draw with. Positions and sizes are canvas units; the renderer multiplies
// colours by the alpha of the canvas groups above the component and applies the letterbox.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    // A sprite (or a solid rectangle when null) centred at `centre`, rotated clockwise in degrees.
    virtual void DrawSprite(const Sprite* sprite, Vec2 centre, Vec2 size, float rotation, Color color,
                            bool flipX = false) = 0;
    // The alpha of the canvas groups above the component being drawn.
    virtual float groupAlpha() const = 0;
};

// The draw hook for components the renderer does not know (particles): mix it into a Component.
// The draw list picks up every active, enabled Component that is also a Drawable, at its place in
// the hierarchy, and calls Draw once per drawn frame. Drawing reads state; it must not change it.
class Drawable {
public:
    struct SortKey {
        std::string layer = "Default";
        int order = 0;
    };
    virtual ~Drawable() = default;
    virtual void Draw(DrawContext& context) const = 0;
    // Sorts like a SpriteRenderer by (layer, order) when set; nullopt draws in hierarchy order
    // inside the enclosing canvas.
    virtual std::optional<SortKey> DrawSorting() const { return std::nullopt; }
};

}  // namespace eng
