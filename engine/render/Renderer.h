#pragma once
#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "render/DrawList.h"
#include "render/TextRenderer.h"

namespace eng {

class Texture;
class World;
class Image;
class Text;
class SpriteRenderer;
struct Sprite;

// Draws a world's draw list (BuildDrawList) with one SDL renderer: the letterboxed canvas in the
// main camera's viewport, black bars around it. Images, Texts and SpriteRenderers are drawn
// here; any other component that is a Drawable (render/Drawable.h, e.g. ParticleSystem) is called
// with a DrawContext at its place in the sorted list. Private to the engine; drawing reads the
// world and never changes it.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the whole output; the caller presents or reads it back.
    void Draw(World& world);

    // A quad of a sprite or a solid colour: `local` is relative to the object's centre (world
    // scale applied, before rotation), `uv` in texture fractions.
    struct Placement {
        Vec2 centre;
        float rotation = 0;
    };
    void Quad(SDL_Texture* texture, Rect local, Rect uv, Color color, const Placement& at, bool flipX = false);
    // A sprite's SDL texture and its uv rect; false when it has no pixels.
    bool SpriteTexture(const Sprite& sprite, SDL_Texture*& texture, Rect& uv);

private:
    void DrawImage(const DrawItem& item, const Image& image);
    void DrawRadial(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Image& image);
    void DrawSliced(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Sprite& sprite,
                    Vec2 scale);
    void DrawText(const DrawItem& item, const Text& text);
    void DrawSpriteRenderer(const DrawItem& item, const SpriteRenderer& sr);
    void SetClip(const DrawItem& item);
    SDL_Texture* TextureOf(const std::shared_ptr<Texture>& texture);
    SDL_FPoint ToScreen(Vec2 canvas) const;

    SDL_Renderer* renderer_;
    TextRenderer text_;
    struct Cached {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    std::unordered_map<const Texture*, Cached> textures_;
    // The canvas on the output, in output pixels, and output pixels per canvas unit.
    Rect canvas_;
    float scale_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
