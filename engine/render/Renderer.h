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
// A frame is first written as a list of triangle batches; only then does SDL see it, so a frame
// equal to the last one drawn (an idle screen) can leave the output as it is.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the whole output; the caller presents or reads it back. With `reuse`, a
    // frame that would come out exactly as the last one drawn is not drawn again: false then,
    // and the output still holds that last frame.
    bool Draw(World& world, bool reuse = false);

    // A quad of a sprite or a solid colour: `local` is relative to the object's centre (world
    // scale applied, before rotation), `uv` in texture fractions.
    struct Placement {
        Vec2 centre;
        float rotation = 0;
    };
    void Quad(SDL_Texture* texture, Rect local, Rect uv, Color color, const Placement& at, bool flipX = false);
    // A sprite's SDL texture and its uv rect; false when it has no pixels. `size` is the drawn
    // size in canvas units (world scale applied): a large picture drawn at half its pixels or
    // less is uploaded that much smaller.
    bool SpriteTexture(const Sprite& sprite, Vec2 size, SDL_Texture*& texture, Rect& uv);
    // Output pixels per canvas unit of the frame being drawn.
    float pixelsPerUnit() const { return scale_; }

    // What the renderer holds (tests, benchmarks).
    struct Stats {
        size_t textures = 0;
        // Pixel bytes of the uploaded pictures and text blocks.
        size_t textureBytes = 0;
        size_t textBlocks = 0;
        size_t textBytes = 0;
        uint64_t framesDrawn = 0;
        uint64_t framesKept = 0;
    };
    Stats stats() const;

private:
    void DrawImage(const DrawItem& item, const Image& image);
    void DrawRadial(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Image& image);
    void DrawSliced(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Sprite& sprite,
                    Vec2 scale);
    void DrawText(const DrawItem& item, const Text& text);
    void DrawSpriteRenderer(const DrawItem& item, const SpriteRenderer& sr);
    void SetClip(const DrawItem& item);
    // `scale`: output pixels per texture pixel of this draw.
    SDL_Texture* TextureOf(const std::shared_ptr<Texture>& texture, float scale);
    SDL_FPoint ToScreen(Vec2 canvas) const;
    // Adds triangles to the frame being written, under the current clip.
    void Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void Submit();
    void ReleaseTextures();

    SDL_Renderer* renderer_;
    TextRenderer text_;
    struct Cached {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        // ResourceReleaseCount() when last drawn.
        uint64_t drawnIn = 0;
        // Uploaded at 1/reduction of the picture's width and height.
        int reduction = 1;
        size_t bytes = 0;
    };
    std::unordered_map<const Texture*, Cached> textures_;
    // Uploads replaced during a frame: its batches may still use them until submitted.
    std::vector<SDL_Texture*> retired_;
    uint64_t framesDrawn_ = 0, framesKept_ = 0;
    uint64_t releases_ = 0;
    // Textures made or destroyed: a frame that uses a new texture at an old one's address differs.
    uint64_t textureEvents_ = 0;
    // The canvas on the output, in output pixels, and output pixels per canvas unit.
    Rect canvas_;
    float scale_ = 1;
    // One SDL_RenderGeometry call: a texture (or none), a clip (w < 0: none), a run of vertices
    // and of indices into them.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_Rect clip{0, 0, -1, -1};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Batch& o) const {
            return texture == o.texture && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
                   clip.h == o.clip.h && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };
    struct Frame {
        int width = 0, height = 0;
        uint64_t textureEvents = 0;
        std::vector<Batch> batches;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool SameAs(const Frame& other) const;
        void Clear();
    };
    Frame frame_, shown_;
    bool shownValid_ = false;
    SDL_Rect clip_{0, 0, -1, -1};
    // Consecutive triangles of one texture and clip go to SDL as one call. The software
    // renderer keeps a call per quad: it draws axis-aligned quads as copies, and its pictures
    // (screenshots) stay as they were.
    bool merge_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
