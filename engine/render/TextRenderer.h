#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>

namespace eng {

class Text;

// Renders Text widgets into textures with SDL_ttf, cached by everything that changes the
// picture (string, size, colours, box width, alignment); alpha is left to the caller's alpha
// mod so fades reuse the texture. A block that its Text replaced (a counter that moved on, a
// line typed one more character) goes at the end of the frame unless another Text drew it;
// blocks merely not drawn stay a while. Private to the engine.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Block {
        SDL_Texture* texture = nullptr;
        // Texture size in pixels; the glyphs start `pad` pixels in (room for the outline).
        int width = 0, height = 0, pad = 0;
    };
    // The text laid out for its box at `pixelsPerUnit` (display pixels per canvas unit); null
    // when there is nothing to draw or no font.
    const Block* Render(const Text& text, float pixelsPerUnit);
    // Drops blocks not used for a while, and replaced ones.
    void EndFrame();
    // Textures made so far.
    uint64_t textureEvents() const { return textureEvents_; }
    size_t cachedBlocks() const { return cache_.size(); }
    // Pixel bytes of the cached blocks.
    size_t cachedBytes() const;

    // Everything a block's picture depends on, at the output's scale.
    struct Look {
        std::string text;
        int size = 0, wrap = 0, outline = 0;
        uint32_t color = 0, outlineColor = 0;
        int align = 0;
        bool bold = false, richText = false;
        long lineSpacing = 0;
        bool operator==(const Look&) const = default;
    };

private:
    struct Entry {
        Block block;
        uint64_t lastUsed = 0;
        bool replaced = false;
    };
    // What a Text drew last, so an unchanged one skips building its key.
    struct Owner {
        Look look;
        std::string key;
        uint64_t lastUsed = 0;
    };
    const Block* Make(const Text& text, const Look& look, Entry& entry);
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<const Text*, Owner> owners_;
    uint64_t frame_ = 0;
    uint64_t textureEvents_ = 0;
};

}  // namespace eng
