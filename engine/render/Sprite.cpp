/*
 * Turns resource paths into shared sprites while putting off the decoding of the pictures behind
 * them. LoadSprite needs only a picture's size, and the first call to Texture::Pixels() does the
 * decoding, to ARGB8888. Two static maps carry the state: sprites by path hold strong references,
 * textures by file hold weak ones. Cut and solid sprites enter neither map and live as long as
 * their holders. ReleaseUnusedResources trims both maps and advances the release counter.
 */
#include "render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>

#include "core/Log.h"
#include "platform/Resources.h"
#include "render/Texture.h"

namespace eng {

namespace {

// A null value in this map is a remembered miss, so finding an entry does not mean there is a
// sprite.
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> c;
    return c;
}

// Pictures by file, so two paths of one file (or a reload while cut sprites still hold the old
// texture) share one texture.
std::map<std::string, std::weak_ptr<Texture>>& TexturesByFile() {
    static std::map<std::string, std::weak_ptr<Texture>> t;
    return t;
}

// Only ever grows, so a cache elsewhere can store the value and later tell how many releases have
// passed.
uint64_t gReleases = 0;

constexpr std::array<std::string_view, 3> kPictureExtensions{".png", ".jpg", ""};

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Clamping comes before the cast, so 1.2 becomes 255 instead of wrapping round. 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

}  // namespace

// Does not touch the disk. The size is the caller's claim and holds until Pixels() replaces it
// with the decoded one.
std::shared_ptr<Texture> Texture::FromFile(std::filesystem::path file, int width, int height) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->file_ = std::move(file);
    t->width_ = width;
    t->height_ = height;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Color color, int width, int height) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->solid_ = color;
    t->isSolid_ = true;
    t->width_ = std::max(1, width);
    t->height_ = std::max(1, height);
    return t;
}

Texture::~Texture() { ReleasePixels(); }

// surface_ may only borrow the pixels of owner_, so it is freed first. failed_ is left alone:
// after a release a good picture decodes again on the next Pixels(), a failed one does not.
void Texture::ReleasePixels() {
    if (surface_) SDL_FreeSurface(surface_);
    if (owner_) SDL_FreeSurface(owner_);
    surface_ = owner_ = nullptr;
}

// Decodes on the first call and then returns the kept surface, which the texture owns. A failure
// sticks: later calls return null without another try or log line.
SDL_Surface* Texture::Pixels() {
    if (surface_ || failed_) return surface_;
    SDL_Surface* raw = nullptr;
    if (isSolid_) {
        raw = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (raw)
            SDL_FillRect(
                raw, nullptr,
                SDL_MapRGBA(raw->format, Channel(solid_.r), Channel(solid_.g), Channel(solid_.b), Channel(solid_.a)));
    } else {
        raw = IMG_Load(file_.string().c_str());
    }
    if (!raw) {
        failed_ = true;
        Log::Error("cannot decode picture " + file_.string() + ": " + IMG_GetError());
        return nullptr;
    }
    ++decodes_;
    if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) {
        surface_ = raw;
    } else if (raw->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(raw)) {
        // Most pictures decode as RGBA: red and blue swap in place, so a large picture is never
        // held twice while it loads.
        for (int y = 0; y < raw->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
            for (int x = 0; x < raw->w; ++x) {
                Uint32 p = row[x];
                // Alpha and green stay put while the outer two colour bytes trade places:
                // 0x80112233 becomes 0x80332211.
                row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
        // This surface points into raw's memory instead of copying it, so raw has to live on in
        // owner_ for as long as surface_ does.
        surface_ =
            SDL_CreateRGBSurfaceWithFormatFrom(raw->pixels, raw->w, raw->h, 32, raw->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (surface_)
            owner_ = raw;
        else
            SDL_FreeSurface(raw);
    } else {
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
    }
    if (!surface_) {
        failed_ = true;
        Log::Error("cannot convert picture " + file_.string() + ": " + SDL_GetError());
        return nullptr;
    }
    // The file may disagree with its header; the pixels win.
    width_ = surface_->w;
    height_ = surface_->h;
    return surface_;
}

// Reads a PNG's size from its first 24 bytes: signature, chunk length, "IHDR", width, height.
// Anything else is decoded in full just to learn its size. A PNG width or height of 2^31 or more
// turns negative and is refused.
bool ProbeImageSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.read(reinterpret_cast<char*>(h), sizeof h) && std::equal(kPng, kPng + 8, h) &&
        std::equal(h + 12, h + 16, reinterpret_cast<const unsigned char*>("IHDR"))) {
        width = static_cast<int>(BigEndian32(h + 16));
        height = static_cast<int>(BigEndian32(h + 20));
        return width > 0 && height > 0;
    }
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return false;
    width = s->w;
    height = s->h;
    SDL_FreeSurface(s);
    return true;
}

SpritePtr LoadSprite(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    // A miss is remembered too, so a missing picture logs once, not every frame.
    // The check logs the refusal itself.
    if (!IsSafeResourcePath(resourcePath)) return cache[resourcePath] = nullptr;
    auto file = ResolveResource(resourcePath, kPictureExtensions);
    int w = 0, h = 0;
    if (!file) {
        Log::Error("no sprite \"" + resourcePath + "\"");
        return cache[resourcePath] = nullptr;
    }
    // The normalised path is the key, so "a/./b.png" and "a/b.png" meet in one entry. An entry
    // left empty by a failed probe stays until ReleaseUnusedResources.
    std::weak_ptr<Texture>& shared = TexturesByFile()[file->lexically_normal().string()];
    std::shared_ptr<Texture> texture = shared.lock();
    if (texture) {
        // A live texture already knows its size, and once decoded that is the size of the real
        // pixels, so the file is not probed again.
        w = texture->width();
        h = texture->height();
    } else if (!ProbeImageSize(*file, w, h)) {
        Log::Error("not a picture: " + file->string());
        return cache[resourcePath] = nullptr;
    } else {
        shared = texture = Texture::FromFile(*file, w, h);
    }
    auto s = std::make_shared<Sprite>();
    auto slash = resourcePath.rfind('/');
    s->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    s->texture = std::move(texture);
    s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    s->size = {static_cast<float>(w), static_cast<float>(h)};
    cache[resourcePath] = s;
    return s;
}

SpritePtr CutSprite(const SpritePtr& sheet, Rect pixels, std::string name) {
    if (!sheet || !sheet->texture) {
        Log::Error("cannot cut sprite \"" + name + "\" from a missing sheet");
        return nullptr;
    }
    const Rect& r = sheet->rect;
    // Both corners are clamped, not the width: on a sheet 100 wide, x 90 and w 20 give x0 90 and
    // x1 100, a sprite 10 wide. A negative width ends as x1 equal to x0 and is refused below.
    float x0 = std::clamp(pixels.x, 0.f, r.w), y0 = std::clamp(pixels.y, 0.f, r.h);
    float x1 = std::clamp(pixels.x + pixels.w, x0, r.w), y1 = std::clamp(pixels.y + pixels.h, y0, r.h);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        Log::Error("sprite \"" + name + "\" cut outside its sheet \"" + sheet->name + "\"");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = sheet->texture;
    // The sheet's own offset is added because rect counts in texture pixels, so a sprite can be
    // cut from one that was itself cut.
    s->rect = {r.x + x0, r.y + y0, x1 - x0, y1 - y0};
    s->size = {x1 - x0, y1 - y0};
    return s;
}

SpritePtr MakeSolidSprite(Color color, int w, int h) {
    auto s = std::make_shared<Sprite>();
    s->name = "solid";
    s->texture = Texture::Solid(color, w, h);
    s->rect = {0, 0, static_cast<float>(s->texture->width()), static_cast<float>(s->texture->height())};
    s->size = {s->rect.w, s->rect.h};
    return s;
}

void ReleaseUnusedResources() {
    // A count of 1 is the cache's own reference. Null entries count 0 and go too, so a missing
    // picture is looked for again after this. Sprites go before the texture pass, so a texture
    // held only by them has expired by then.
    std::erase_if(Cache(), [](auto& entry) { return entry.second.use_count() <= 1; });
    std::erase_if(TexturesByFile(), [](auto& entry) { return entry.second.expired(); });
    ++gReleases;
}

uint64_t ResourceReleaseCount() { return gReleases; }

size_t CachedSpriteCount() { return Cache().size(); }

}  // namespace eng
