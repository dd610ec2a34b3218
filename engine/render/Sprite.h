#pragma once
#include <memory>
#include <string>

#include "core/Math.h"

namespace eng {

// Pixels behind one or more sprites; decoded on first draw (private to the engine).
class Texture;

struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

// A rectangle of a texture. One sprite pixel is one canvas unit at scale 1.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Source rectangle in texture pixels.
    Rect rect;
    // Pixel size (the rect's size).
    Vec2 size;
    // 9-slice border in pixels, used by sliced Images.
    SpriteBorder border;
};
using SpritePtr = std::shared_ptr<Sprite>;

// "Background/bg_01" -> assets/Background/bg_01.png, cached by path. Null (and one log line)
// when missing or unsafe.
SpritePtr LoadSprite(const std::string& resourcePath);
// A sprite cut from a sheet's texture; `pixels` is relative to the sheet sprite's rect and is
// clamped to it.
SpritePtr CutSprite(const SpritePtr& sheet, Rect pixels, std::string name);
// A w x h sprite of one colour (overlays, panels).
SpritePtr MakeSolidSprite(Color color, int w, int h);
// Drops cache entries nothing else references (called at a screen change).
void ReleaseUnusedResources();
// Number of sprites in the path cache (tests).
size_t CachedSpriteCount();

}  // namespace eng
