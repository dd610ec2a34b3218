#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/Math.h"

struct SDL_Surface;

namespace eng {

// Pixels behind sprites, private to the engine. A file's pixels are decoded on first use, so a
// headless run that never draws never decodes; its size comes from the file header. Once a
// renderer has uploaded them they are let go: they can always be decoded (or filled) again.
class Texture {
public:
    static std::shared_ptr<Texture> FromFile(std::filesystem::path file, int width, int height);
    static std::shared_ptr<Texture> Solid(Color color, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // ARGB8888 pixels, decoded on demand; null (logged once) when the file is broken.
    SDL_Surface* Pixels();
    // Frees the decoded pixels; the next Pixels() decodes again.
    void ReleasePixels();
    bool decoded() const { return surface_ != nullptr; }
    // How often the pixels were decoded or filled (tests).
    int decodeCount() const { return decodes_; }

private:
    Texture() = default;
    std::filesystem::path file_;
    Color solid_;
    bool isSolid_ = false;
    bool failed_ = false;
    int width_ = 0, height_ = 0;
    int decodes_ = 0;
    SDL_Surface* surface_ = nullptr;
    // The decoded surface whose pixels surface_ shows in another channel order, when not null.
    SDL_Surface* owner_ = nullptr;
};

// The pixel size of an image file without decoding it (PNG header), or decoding when not a PNG.
bool ProbeImageSize(const std::filesystem::path& file, int& width, int& height);

// Counts ReleaseUnusedResources calls (screen changes): renderers drop the uploads of pictures
// not drawn since the previous one.
uint64_t ResourceReleaseCount();

}  // namespace eng
