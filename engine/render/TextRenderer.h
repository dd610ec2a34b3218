#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>

namespace eng {

class Text;

// Renders Text widgets into textures with SDL_ttf, cached by everything that changes the
// picture (string, size, colours, box width, alignment); alpha is left to the caller's alpha
// mod so fades reuse the texture. Private to the engine.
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
    // Drops blocks not used for a while.
    void EndFrame();

private:
    struct Entry {
        Block block;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> cache_;
    uint64_t frame_ = 0;
};

}  // namespace eng
