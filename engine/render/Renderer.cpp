/*
 * Turns the world's draw list into textured triangles and shows them through SDL. Draw places the
 * canvas in the output and walks the items back to front; the method for each kind works out a box
 * and texture coordinates, and Emit appends the mesh to frame_ as batches sharing one texture and
 * clip. Submit runs only when the finished frame differs from the shown one or may not be reused.
 * Textures are uploaded on first use and cached by address; replaced ones wait in retired_ until
 * the frame is done, because recorded batches may still point at them.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>
#include <unordered_map>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Time.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/SpriteRenderer.h"
#include "render/Texture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace eng {

namespace {

// A pressed button's own graphic draws this much darker.
constexpr float kPressedTint = 0.78f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// GetComponent<Button>, with the cast answered once per component type: every image asks.
const Button* ButtonOf(const Object& o) {
    // The answer depends on the type alone, so it holds for every later component of that type and
    // the map never needs clearing.
    static std::unordered_map<const std::type_info*, bool> isButton;
    for (const auto& c : o.components()) {
        const std::type_info* type = &typeid(*c);
        auto it = isButton.find(type);
        if (it == isButton.end()) it = isButton.emplace(type, dynamic_cast<const Button*>(c.get()) != nullptr).first;
        // A button that is no longer alive is passed over, so a live one further down the same
        // object can still be found.
        if (it->second && !c->Token()->alive) continue;
        if (it->second) return static_cast<const Button*>(c.get());
    }
    return nullptr;
}

// Lends the renderer to a Drawable for one Draw call. It lives on the stack of Renderer::Draw and
// holds a reference, so a Drawable must not keep it.
class Context final : public DrawContext {
public:
    Context(Renderer& r, float alpha) : r_(r), alpha_(alpha) {}
    void DrawSprite(const Sprite* sprite, Vec2 centre, Vec2 size, float rotation, Color color, bool flipX) override {
        SDL_Texture* tex = nullptr;
        Rect uv{0, 0, 1, 1};
        // Only a null sprite gives a solid rectangle; a sprite whose texture is unavailable draws
        // nothing.
        if (sprite && !r_.SpriteTexture(*sprite, size, tex, uv)) return;
        r_.Quad(tex, {-size.x / 2, -size.y / 2, size.x, size.y}, uv, WithAlpha(color, alpha_), {centre, rotation},
                flipX);
    }
    float groupAlpha() const override { return alpha_; }

private:
    Renderer& r_;
    float alpha_;
};

// Fits a sprite's aspect inside a box, centred.
Rect FitAspect(Rect r, Vec2 spriteSize) {
    // Takes the full width first and falls back to the full height if that is too tall. In a 300 x
    // 300 box a 200 x 100 sprite becomes 300 x 150, 75 down; a 100 x 200 one would be 600 tall, so
    // it becomes 150 x 300. An empty box or sprite returns the box unchanged, which also avoids
    // dividing by zero.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    float aspect = spriteSize.x / spriteSize.y;
    float w = r.w, h = r.w / aspect;
    if (h > r.h) {
        h = r.h;
        w = r.h * aspect;
    }
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// Pictures of this many pixels or more (1 MB decoded) upload at half their width and height
// when first drawn at half their pixels or less: the 540 x 960 window shows the canvas's
// 1080 x 1920 pictures at half.
constexpr int kReduceFromPixels = 512 * 512;
// A halved upload goes back to full size only when drawn past this, so a panel that pops in
// from nothing and overshoots a little is not decoded again on the way.
constexpr float kRestoreAbove = 0.75f;

// Both sides must be even, since Reduced works in whole blocks and would drop an odd last row or
// column.
bool Reducible(const Texture& t) {
    return t.width() * t.height() >= kReduceFromPixels && t.width() % 2 == 0 && t.height() % 2 == 0;
}

// Each pixel the plain average of an f x f block, channel by channel as the linear filter mixes
// them: at exactly half scale the window shows what sampling the full picture showed, to within
// a level of rounding; smaller, it is smoother.
SDL_Surface* Reduced(SDL_Surface* src, int f) {
    // Pixels are read as packed 32-bit values and each byte keeps its place, so the source must
    // have the same channel order as the output. The caller frees the result; null means the
    // surface could not be made, and TextureOf then uploads the full picture.
    int w = src->w / f, h = src->h / f;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const int n = f * f;
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which may be larger than the width in bytes.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < f; ++dy) {
                auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           (y * f + dy) * src->pitch) +
                           x * f;
                for (int dx = 0; dx < f; ++dx)
                    for (int k = 0; k < 4; ++k) sum[k] += (in[dx] >> (8 * k)) & 0xffu;
            }
            Uint32 p = 0;
            // Adding half the divisor rounds to nearest: bytes 10, 11, 11 and 11 sum to 43, and
            // (43 + 2) / 4 gives 11 where plain division would give 10.
            for (int k = 0; k < 4; ++k) p |= ((sum[k] + n / 2) / n) << (8 * k);
            row[x] = p;
        }
    }
    return out;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    // SDL reads this hint when a texture is created, so it has to be set before the uploads.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Batches are joined only on a renderer known not to be software; if the query fails, each
    // mesh keeps its own batch.
    merge_ = SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    releases_ = ResourceReleaseCount();
}

// SDL frees a renderer's textures along with it, so the SDL renderer must outlive this object.
Renderer::~Renderer() {
    for (auto& [key, c] : textures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

// Whole output pixels: the software rasterizer leaves hairline gaps between triangles that meet
// at fractional positions, and UI edges stay crisp.
SDL_FPoint Renderer::ToScreen(Vec2 canvas) const {
    return {std::round(canvas_.x + canvas.x * scale_), std::round(canvas_.y + canvas.y * scale_)};
}

// Returns the uploaded copy, making it if needed. The scale is output pixels per texture pixel,
// with 0 for unknown, and decides whether a large picture is uploaded halved. The result belongs
// to the cache and may be null.
SDL_Texture* Renderer::TextureOf(const std::shared_ptr<Texture>& texture, float scale) {
    if (!texture) return nullptr;
    auto it = textures_.find(texture.get());
    // An entry whose owner lives is this texture's: two live textures never share an address.
    if (it != textures_.end() && !it->second.owner.expired()) {
        Cached& c = it->second;
        c.drawnIn = releases_;
        // A failed upload is cached as null and returned here, so it is not tried again every
        // frame. A halved copy also serves scales between 0.5 and 0.75, a little magnified, so a
        // size wavering around one half does not cause repeated uploads.
        if (!c.texture || c.reduction == 1 || scale <= kRestoreAbove) return c.texture;
        // Now drawn well past its halved pixels: again, at full size.
        retired_.push_back(c.texture);
        textures_.erase(it);
        scale = 1;
    } else if (it != textures_.end()) {
        // The same address may belong to a newer texture once the old one is gone.
        if (it->second.texture) retired_.push_back(it->second.texture);
        textures_.erase(it);
    }
    SDL_Surface* pixels = texture->Pixels();
    // The small margin accepts a scale that is one half but for rounding. A 1080 pixel wide
    // picture shown 540 pixels wide has scale 0.5 and uploads at 540.
    int want = Reducible(*texture) && scale > 0 && scale <= 0.5f * 1.001f ? 2 : 1;
    SDL_Surface* reduced = pixels && want > 1 ? Reduced(pixels, want) : nullptr;
    SDL_Surface* upload = reduced ? reduced : pixels;
    SDL_Texture* tex = upload ? SDL_CreateTextureFromSurface(renderer_, upload) : nullptr;
    if (upload && !tex) Log::Error(std::string("cannot upload a texture: ") + SDL_GetError());
    size_t bytes = 0;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Every upload counts, so a frame that uses a new texture can never compare equal to the
        // shown one, even if SDL reuses a pointer.
        ++textureEvents_;
        bytes = static_cast<size_t>(upload->w) * static_cast<size_t>(upload->h) * 4;
    }
    if (reduced) SDL_FreeSurface(reduced);
    // The renderer keeps its own copy; another renderer (a screenshot) decodes again.
    texture->ReleasePixels();
    // The owner is held weakly: the cache does not keep a Texture alive, and its expiry marks the
    // entry for removal.
    textures_[texture.get()] = {texture, tex, releases_, reduced ? want : 1, bytes};
    return tex;
}

// The more stretched axis sets the scale, so neither direction loses detail it needs. A 400 x 400
// sprite drawn 400 x 800 units with scale_ at 0.5 asks for scale 1, not 0.5.
bool Renderer::SpriteTexture(const Sprite& sprite, Vec2 size, SDL_Texture*& texture, Rect& uv) {
    float scale = 0;
    if (sprite.rect.w > 0 && sprite.rect.h > 0)
        scale = std::max(std::fabs(size.x) / sprite.rect.w, std::fabs(size.y) / sprite.rect.h) * scale_;
    texture = TextureOf(sprite.texture, scale);
    if (!texture) return false;
    float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
    // Fractions of the full texture size fit a halved upload just as well, so the reduction needs
    // no correction here.
    uv = {sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.w / tw, sprite.rect.h / th};
    return true;
}

Renderer::Stats Renderer::stats() const {
    Stats s;
    for (const auto& [key, c] : textures_)
        if (c.texture) {
            ++s.textures;
            s.textureBytes += c.bytes;
        }
    s.textBlocks = text_.cachedBlocks();
    s.textBytes = text_.cachedBytes();
    // The text bytes are part of the texture total, so the two figures must not be added together.
    s.textureBytes += s.textBytes;
    s.framesDrawn = framesDrawn_;
    s.framesKept = framesKept_;
    return s;
}

// Local coordinates are relative to at.centre, the pivot of the rotation. With y pointing down,
// positive angles turn clockwise: at 90 degrees the point (1, 0) goes to (0, 1), below the centre.
void Renderer::Quad(SDL_Texture* texture, Rect local, Rect uv, Color color, const Placement& at, bool flipX) {
    // Only a zero size is skipped; a negative width or height is valid and mirrors the quad, which
    // DrawText relies on.
    if (color.a <= 0 || local.w == 0 || local.h == 0) return;
    float rad = at.rotation * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(rad), s = std::sin(rad);
    SDL_Color col{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    float u0 = flipX ? uv.x + uv.w : uv.x, u1 = flipX ? uv.x : uv.x + uv.w;
    const Vec2 corners[4] = {{local.x, local.y},
                             {local.x + local.w, local.y},
                             {local.x + local.w, local.y + local.h},
                             {local.x, local.y + local.h}};
    const SDL_FPoint tex[4] = {{u0, uv.y}, {u1, uv.y}, {u1, uv.y + uv.h}, {u0, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        Vec2 world = at.centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
        v[i] = {ToScreen(world), col, tex[i]};
    }
    static const int kIndices[6] = {0, 1, 2, 2, 3, 0};
    Emit(texture, v, 4, kIndices, 6);
}

// Copies a mesh into the frame, so callers may reuse their buffers at once. Only the last batch
// can be joined, because joining an earlier one would change what lies on top.
void Renderer::Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    auto& batches = frame_.batches;
    bool join = merge_ && !batches.empty() && batches.back().texture == texture &&
                std::memcmp(&batches.back().clip, &clip_, sizeof clip_) == 0;
    if (!join) {
        batches.push_back(
            {texture, clip_, static_cast<int>(frame_.vertices.size()), 0, static_cast<int>(frame_.indices.size()), 0});
    }
    Batch& b = batches.back();
    // Indices count from the first vertex of the batch, as Submit passes a pointer to that vertex.
    // A second quad in a batch turns 0, 1, 2, 2, 3, 0 into 4, 5, 6, 6, 7, 4.
    for (int i = 0; i < indexCount; ++i) frame_.indices.push_back(indices[i] + b.vertexCount);
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertexCount);
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
}

bool Renderer::Frame::SameAs(const Frame& o) const {
    // The sizes are compared before the bytes, so memcmp never reads past the shorter array. Equal
    // texture pointers prove the same picture only together with equal textureEvents.
    return width == o.width && height == o.height && textureEvents == o.textureEvents && batches == o.batches &&
           vertices.size() == o.vertices.size() && indices.size() == o.indices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

// Vectors keep their capacity when cleared, so later frames of similar size need no new
// allocation.
void Renderer::Frame::Clear() {
    batches.clear();
    vertices.clear();
    indices.clear();
}

void Renderer::Submit() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect* clip = nullptr;
    for (const Batch& b : frame_.batches) {
        // A negative width means no clip; a width of zero is a real, empty clip.
        const SDL_Rect* want = b.clip.w < 0 ? nullptr : &b.clip;
        if (!clip || !want || std::memcmp(clip, want, sizeof *want) != 0) SDL_RenderSetClipRect(renderer_, want);
        clip = want;
        SDL_RenderGeometry(renderer_, b.texture, frame_.vertices.data() + b.firstVertex, b.vertexCount,
                           frame_.indices.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::ReleaseTextures() {
    // After a screen change, the pictures not drawn since the one before go too (a cover
    // picture shown once); drawing one again uploads it again.
    uint64_t releases = ResourceReleaseCount();
    bool screenChanged = releases != releases_;
    // With the count going from 4 to 5, a picture last drawn under 4 stays and one last drawn
    // under 3 goes. Textures are destroyed directly, without passing through retired_, because
    // Draw has dealt with the frame before calling this.
    std::erase_if(textures_, [&](auto& entry) {
        const Cached& c = entry.second;
        if (!c.owner.expired() && !(screenChanged && c.drawnIn + 1 < releases)) return false;
        if (c.texture) SDL_DestroyTexture(c.texture);
        return true;
    });
    releases_ = releases;
}

void Renderer::SetClip(const DrawItem& item) {
    Rect r = canvas_;
    if (item.clipped) {
        Rect c{canvas_.x + item.clip.x * scale_, canvas_.y + item.clip.y * scale_, item.clip.w * scale_,
               item.clip.h * scale_};
        float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        float x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
        // Rectangles that do not meet give a zero size here; a negative width would reach Submit
        // as no clip at all.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    // Rounds outwards so that partly covered edge pixels stay visible: x 10.4 with width 5.2 spans
    // pixels 10 to 16, a width of 6.
    SDL_Rect px{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.x + r.w) - std::floor(r.x)),
                static_cast<int>(std::ceil(r.y + r.h) - std::floor(r.y))};
    clip_ = px;
}

// Records the whole frame first and decides afterwards whether to send it. Returns true if it was
// submitted and false if the shown frame still stands; with reuse false it is always submitted.
bool Renderer::Draw(World& world, bool reuse) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Vec2 display = DisplaySize();
    Rect screen = CanvasScreenRect();
    // The output may have more pixels than the window reports (high-DPI).
    float kx = display.x > 0 ? ow / display.x : 1, ky = display.y > 0 ? oh / display.y : 1;
    canvas_ = {screen.x * kx, screen.y * ky, screen.w * kx, screen.h * ky};
    // The width alone sets the scale, so both axes share one factor.
    scale_ = canvas_.w / kCanvasWidth;

    frame_.Clear();
    frame_.width = ow;
    frame_.height = oh;
    // No clip for the background; SetClip replaces this before each item.
    clip_ = {0, 0, -1, -1};
    bool canvas = canvas_.w > 0 && canvas_.h > 0;
    if (canvas) {
        Color bg = Color::Black();
        if (Camera* cam = Camera::Main()) bg = cam->backgroundColor;
        // The alpha is forced to 1, so a translucent camera colour still covers the canvas. With
        // the centre at the origin, local coordinates are canvas coordinates.
        Quad(nullptr, {0, 0, kCanvasWidth, kCanvasHeight}, {0, 0, 1, 1}, {bg.r, bg.g, bg.b, 1}, {{0, 0}, 0});

        for (const DrawItem& item : BuildDrawList(world)) {
            if (item.alpha <= 0) continue;
            SetClip(item);
            switch (item.kind) {
                case DrawItem::Kind::Image: DrawImage(item, *static_cast<const Image*>(item.component)); break;
                case DrawItem::Kind::Text: DrawText(item, *static_cast<const Text*>(item.component)); break;
                case DrawItem::Kind::Sprite:
                    DrawSpriteRenderer(item, *static_cast<const SpriteRenderer*>(item.component));
                    break;
                case DrawItem::Kind::Custom:
                    // Drawable is not a base of Component, so only a dynamic cast can cross from
                    // one to the other.
                    if (auto* d = dynamic_cast<const Drawable*>(item.component)) {
                        Context ctx(*this, item.alpha);
                        d->Draw(ctx);
                    }
                    break;
                case DrawItem::Kind::Area: break;
            }
        }
    }
    // Only textures made this frame can sit at the address of one destroyed since.
    frame_.textureEvents = textureEvents_ + text_.textureEvents();
    bool same = reuse && shownValid_ && frame_.SameAs(shown_);
    if (!same) {
        Submit();
        // Swapping keeps the submitted frame for the next comparison and hands its old storage to
        // the next recording.
        std::swap(frame_, shown_);
        shownValid_ = true;
        ++framesDrawn_;
    } else {
        ++framesKept_;
    }
    // Only now can no batch of this frame still need them.
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    // With an empty canvas no image was marked as drawn, so the caches are left alone until
    // drawing resumes.
    if (canvas) {
        text_.EndFrame();
        ReleaseTextures();
    }
    return !same;
}

void Renderer::DrawImage(const DrawItem& item, const Image& image) {
    const Object& o = *item.object;
    // An image draws in its object's rect (Graphic::DrawRect), worked out once here.
    Rect world = o.WorldRect();
    Rect r = world;
    if (image.preserveAspect && image.sprite) r = FitAspect(r, image.sprite->size);
    Color color = WithAlpha(image.color, item.alpha);
    if (auto* b = ButtonOf(o); b && b->pressed() && b->IsInteractable())
        color = {color.r * kPressedTint, color.g * kPressedTint, color.b * kPressedTint, color.a};
    Placement at{{world.x + world.w / 2, world.y + world.h / 2}, o.WorldRotation()};
    // Measured from the centre of the object's rect, so the rotation in Quad turns the image in
    // place.
    Rect local{r.x - at.centre.x, r.y - at.centre.y, r.w, r.h};
    SDL_Texture* tex = nullptr;
    Rect uv{0, 0, 1, 1};
    Vec2 scale = o.WorldScale();
    bool sliced = image.sliced && image.sprite && !image.sprite->border.IsZero();
    if (image.sprite) {
        // This size only picks the upload resolution; the geometry still comes from local.
        Vec2 drawn{r.w, r.h};
        if (sliced) {
            // Corners keep the world scale; the middle may stretch further.
            const Sprite& sp = *image.sprite;
            const SpriteBorder& b = sp.border;
            auto stretch = [](float box, float k, float pixels, float border) {
                float inner = pixels - border;
                // Measures the part stretched furthest. A 100 pixel wide sprite with 40 of border
                // in a 300 wide box at scale 1 has (300 - 40) / 60, about 4.33, so it asks for the
                // detail of a sprite drawn 433 wide.
                return std::max(std::fabs(k), inner > 0 ? (box - border * std::fabs(k)) / inner : 0.f);
            };
            drawn = {sp.rect.w * stretch(r.w, scale.x, sp.rect.w, b.left + b.right),
                     sp.rect.h * stretch(r.h, scale.y, sp.rect.h, b.top + b.bottom)};
        }
        if (!SpriteTexture(*image.sprite, drawn, tex, uv)) return;
    }
    // Sliced images leave here, so fillAmount and the mirroring below do not affect them.
    if (sliced) {
        DrawSliced(tex, local, uv, color, at, *image.sprite, {std::fabs(scale.x), std::fabs(scale.y)});
        return;
    }
    float f = std::clamp(image.fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    // A negative x scale mirrors the picture, as it mirrors the layout.
    if (scale.x < 0) {
        uv.x += uv.w;
        // The fill cuts below still work, since they move and scale by this signed width: 0 with
        // width 1 becomes 1 with width -1.
        uv.w = -uv.w;
    }
    if (f >= 1) {
        Quad(tex, local, uv, color, at);
        return;
    }
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Origin 1 keeps the right part. At f 0.25 a 200 wide box starts 150 further right and
            // is 50 wide, and the texture is cut by the same share, so the picture is revealed
            // rather than squeezed.
            if (image.fillOrigin == 1) {
                local.x += local.w * (1 - f);
                uv.x += uv.w * (1 - f);
            }
            local.w *= f;
            uv.w *= f;
            Quad(tex, local, uv, color, at);
            break;
        case Image::FillMethod::Vertical:
            // Since y points down, any origin but 1 keeps the bottom part and origin 1 keeps the
            // top.
            if (image.fillOrigin != 1) {
                local.y += local.h * (1 - f);
                uv.y += uv.h * (1 - f);
            }
            local.h *= f;
            uv.h *= f;
            Quad(tex, local, uv, color, at);
            break;
        case Image::FillMethod::Radial360: DrawRadial(tex, local, uv, color, at, image); break;
    }
}

void Renderer::DrawRadial(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Image& image) {
    // Worked on the unit square [-1,1]^2, where the box's corners sit at multiples of 45 degrees,
    // so a fan through those angles follows the edges exactly; then mapped onto the box.
    constexpr float kStarts[4] = {90, 0, -90, 180};  // bottom, right, top, left (y down)
    float start = kStarts[std::clamp(image.fillOrigin, 0, 3)];
    float sweep = 360 * std::clamp(image.fillAmount, 0.f, 1.f) * (image.fillClockwise ? 1 : -1);
    std::vector<float> angles{start};
    float step = image.fillClockwise ? 45 : -45;
    // The strict comparison leaves the end angle to the push after the loop. From 0 with 0.4
    // filled clockwise, the sweep is 144 and the angles are 0, 45, 90, 135, 144; the other way
    // they are the same with minus signs.
    for (float a = std::floor(start / 45) * 45 + step; image.fillClockwise ? a < start + sweep : a > start + sweep;
         a += step)
        if (a != start) angles.push_back(a);
    angles.push_back(start + sweep);

    float rad = at.rotation * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(rad), s = std::sin(rad);
    SDL_Color col{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    auto vertex = [&](float sx, float sy) {
        Vec2 p{local.x + (sx + 1) / 2 * local.w, local.y + (sy + 1) / 2 * local.h};
        Vec2 w = at.centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
        return SDL_Vertex{ToScreen(w), col, {uv.x + (sx + 1) / 2 * uv.w, uv.y + (sy + 1) / 2 * uv.h}};
    };
    // Scratch buffers shared with DrawSliced; Emit copies them, so each call may start by clearing
    // them.
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(vertex(0, 0));
    for (float a : angles) {
        float r = a * std::numbers::pi_v<float> / 180.f;
        float dx = std::cos(r), dy = std::sin(r);
        // Dividing by the larger component moves the direction out to the edge of the square: 45
        // degrees lands on the corner (1, 1), and 30 degrees on about (1, 0.577).
        float m = std::max(std::fabs(dx), std::fabs(dy));
        vertices_.push_back(vertex(dx / m, dy / m));
    }
    // Vertex 0 is the centre and each neighbouring pair on the rim closes a triangle, so five
    // angles give four triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    Emit(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::DrawSliced(SDL_Texture* tex, Rect local, Rect uv, Color color, const Placement& at, const Sprite& sprite,
                          Vec2 scale) {
    const SpriteBorder& b = sprite.border;
    float l = b.left * scale.x, r = b.right * scale.x, t = b.top * scale.y, bo = b.bottom * scale.y;
    // Corners shrink together when the box is smaller than the border.
    if (l + r > local.w && l + r > 0) {
        // Borders of 30 and 30 in a box 40 wide scale by 2/3 to 20 each, leaving a middle of zero
        // width instead of overlapping corners.
        float k = local.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + bo > local.h && t + bo > 0) {
        float k = local.h / (t + bo);
        t *= k;
        bo *= k;
    }
    // Texture coordinates per unit of sprite size; an empty sprite gives 0 instead of dividing by
    // zero.
    float tw = sprite.size.x > 0 ? uv.w / sprite.size.x : 0, th = sprite.size.y > 0 ? uv.h / sprite.size.y : 0;
    const float xs[4] = {local.x, local.x + l, local.x + local.w - r, local.x + local.w};
    const float ys[4] = {local.y, local.y + t, local.y + local.h - bo, local.y + local.h};
    // The cuts use the unscaled borders, so corners that were shrunk above still show their whole
    // picture.
    const float us[4] = {uv.x, uv.x + b.left * tw, uv.x + uv.w - b.right * tw, uv.x + uv.w};
    const float vs[4] = {uv.y, uv.y + b.top * th, uv.y + uv.h - b.bottom * th, uv.y + uv.h};
    // One mesh with shared vertices: separate quads leave hairline gaps at fractional scales.
    float rad = at.rotation * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(rad), s = std::sin(rad);
    SDL_Color col{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    vertices_.clear();
    indices_.clear();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            Vec2 p{xs[column], ys[row]};
            Vec2 w = at.centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
            vertices_.push_back({ToScreen(w), col, {us[column], vs[row]}});
        }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            int i = row * 4 + column;
            // In a grid four vertices wide, i + 4 is the vertex below i. The first cell becomes 0,
            // 1, 5 and 5, 4, 0; nine cells share 16 vertices.
            for (int k : {i, i + 1, i + 5, i + 5, i + 4, i}) indices_.push_back(k);
        }
    Emit(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::DrawText(const DrawItem& item, const Text& text) {
    const TextRenderer::Block* block = text_.Render(text, scale_);
    if (!block) return;
    const Object& o = *item.object;
    Vec2 box = o.transform.size;
    Vec2 ws = o.WorldScale();
    // Canvas units of the rendered block, before the world scale.
    float w = block->width / scale_, h = block->height / scale_, pad = block->pad / scale_;
    // The padding hangs outside the box, so the text rather than its margin meets the edge. In a
    // box 200 wide with a pad of 4, left alignment starts at -104; a right-aligned block 80 wide
    // starts at 24 and ends at 104.
    float x = text.align == Text::Align::Left    ? -box.x / 2 - pad
              : text.align == Text::Align::Right ? box.x / 2 + pad - w
                                                 : -w / 2;
    float y = text.valign == Text::VAlign::Top      ? -box.y / 2 - pad
              : text.valign == Text::VAlign::Bottom ? box.y / 2 + pad - h
                                                    : -h / 2;
    // White leaves the colours in the block as they are; only the alpha is applied at this point.
    Color color{1, 1, 1, text.color.a * item.alpha};
    // Offset and size scale together, so a negative world scale mirrors the text about the
    // object's position.
    Rect local{x * ws.x, y * ws.y, w * ws.x, h * ws.y};
    Quad(block->texture, local, {0, 0, 1, 1}, color, {o.WorldPosition(), o.WorldRotation()});
}

void Renderer::DrawSpriteRenderer(const DrawItem& item, const SpriteRenderer& sr) {
    if (!sr.sprite) return;
    SDL_Texture* tex = nullptr;
    Rect uv;
    const Object& o = *item.object;
    Rect r = sr.DrawRect();
    if (!SpriteTexture(*sr.sprite, {r.w, r.h}, tex, uv)) return;
    Placement at{{r.x + r.w / 2, r.y + r.h / 2}, o.WorldRotation()};
    // A flip and a negative x scale cancel out; either one alone mirrors the sprite.
    bool mirrored = sr.flipX != (o.WorldScale().x < 0);
    Quad(tex, {-r.w / 2, -r.h / 2, r.w, r.h}, uv, WithAlpha(sr.color, item.alpha), at, mirrored);
}

}  // namespace eng
