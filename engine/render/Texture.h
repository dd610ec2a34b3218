#pragma once
#include <filesystem>
#include <memory>

#include "core/Math.h"

struct SDL_Surface;

namespace eng {

// Pixels behind sprites, private to the engine. A file's pixels are decoded on first use, so a
// headless run that never draws never decodes; its size comes from the file header.
class Texture {
public:
    static std::shared_ptr<Texture> FromFile(std::filesystem::path file, int width, int height);
    static std::shared_ptr<Texture> Solid(Color color, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // ARGB8888 pixels, decoded on the first call; null (logged once) when the file is broken.
    SDL_Surface* Pixels();
    bool decoded() const { return surface_ != nullptr; }

private:
    Texture() = default;
    std::filesystem::path file_;
    Color solid_;
    bool isSolid_ = false;
    bool failed_ = false;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
};

// The pixel size of an image file without decoding it (PNG header), or decoding when not a PNG.
bool ProbeImageSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace eng
