/*
 * Draws Text components into textures and keeps them from frame to frame. Render describes how a
 * text should look in output pixels and rebuilds its cache key only when that changed, so texts
 * with equal keys share one block. On a miss Make wraps the text, draws it with SDL_ttf onto a
 * surface and uploads it. EndFrame belongs after the drawing of each frame: it frees old blocks
 * and advances frame_, the clock behind each lastUsed. The text colour's own alpha is never in a
 * block, so the caller applies it.
 */
#include "render/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/Log.h"
#include "core/Object.h"
#include "platform/Settings.h"
#include "render/TextLayout.h"
#include "ui/Text.h"

namespace eng {

namespace {

// Blocks unused for this many drawn frames are freed.
constexpr uint64_t kEvictAfterFrames = 120;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Fonts are shared by every renderer: one face per (bold, outlined), sized on use. A face of
// the CJK font holds nearly 3 MB, so one per pixel size added up to tens of megabytes; a block's
// glyphs all come at one size, so switching sizes between blocks costs little.
class Fonts {
public:
    static Fonts& Get() {
        static Fonts f;
        return f;
    }
    // The font is shared, and a later call for the same face may change its size or outline, so
    // ask again before using it after other calls. Plain and outlined text have separate faces, so
    // measuring never disturbs the outlined one. Null when the face cannot be opened.
    TTF_Font* Font(int size, bool bold, int outline) {
        Face& face = faces_[bold ? 1 : 0][outline > 0 ? 1 : 0];
        if (!face.font) {
            face.font = Open(size, bold);
            if (!face.font) return nullptr;
            face.size = size;
        }
        // The size is recorded only when the change worked, so a failed one is tried again on the
        // next call.
        if (face.size != size && TTF_SetFontSize(face.font, size) == 0) face.size = size;
        if (face.outline != outline) {
            TTF_SetFontOutline(face.font, outline);
            face.outline = outline;
        }
        return face.font;
    }
    ~Fonts() {
        for (auto& row : faces_)
            for (Face& f : row)
                if (f.font) TTF_CloseFont(f.font);
    }

private:
    TTF_Font* Open(int size, bool bold) {
        // One failure stops every later opening, for all faces, so the error is logged once. Faces
        // already open keep working.
        if (failed_) return nullptr;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            failed_ = true;
            Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        std::string path = GameSettings().GetString("fontPath");
        std::string file = path;
        bool fakeBold = bold;
        // The bold cut of the family sits next to the regular one when installed.
        if (bold) {
            if (auto pos = path.find("Regular"); pos != std::string::npos) {
                // 7 is the length of "Regular": "Family-Regular.ttf" is tried as
                // "Family-Bold.ttf". Without that file the regular font is opened and SDL_ttf
                // thickens it.
                std::string boldPath = path.substr(0, pos) + "Bold" + path.substr(pos + 7);
                std::error_code ec;
                if (std::filesystem::is_regular_file(boldPath, ec)) {
                    file = boldPath;
                    fakeBold = false;
                }
            }
        }
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, 0);
        if (!f) {
            failed_ = true;
            Log::Error("cannot open font \"" + file + "\" (setting fontPath): " + TTF_GetError());
            return nullptr;
        }
        if (fakeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        return f;
    }

    struct Face {
        TTF_Font* font = nullptr;
        int size = 0, outline = 0;
    };
    Face faces_[2][2];
    bool failed_ = false;
};

// Non-premultiplied "over" of src onto dst at (dx, dy); both ARGB8888. SDL's own blit darkens
// glyph edges on a transparent target, which shows as a fringe once drawn again.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            Uint32 sp = s[x], dp = d[tx];
            float sa = (sp >> 24) / 255.f;
            // Leaving here for a transparent source also keeps oa above zero for the division
            // below.
            if (sa <= 0) continue;
            float da = (dp >> 24) / 255.f;
            // Half-opaque white over opaque black gives oa 1 and a mid grey. Over a fully
            // transparent pixel oa equals sa and the source colour comes through unchanged, so
            // glyph edges do not darken.
            float oa = sa + da * (1 - sa);
            auto mix = [&](int shift) {
                float sc = ((sp >> shift) & 0xff), dc = ((dp >> shift) & 0xff);
                return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
            };
            d[tx] = (static_cast<Uint32>(std::lround(oa * 255)) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

// A run rendered in its colour (alpha baked in), as ARGB8888.
SDL_Surface* RenderRun(TTF_Font* font, const std::string& s, Color c) {
    // Rendered opaque first; the colour's alpha is multiplied into the glyph coverage further
    // down. The caller frees the returned surface, and null means the run could not be rendered.
    SDL_Surface* raw =
        TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), 255});
    if (!raw) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (out && c.a < 1) {
        Uint8 a = Channel(c.a);
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x)
                row[x] = (row[x] & 0x00ffffff) | (static_cast<Uint32>((row[x] >> 24) * a / 255) << 24);
        }
    }
    return out;
}

// Red is in the top byte and alpha in the lowest: opaque red is 0xff0000ff.
uint32_t Packed(Color c) {
    return (uint32_t{Channel(c.r)} << 24) | (uint32_t{Channel(c.g)} << 16) | (uint32_t{Channel(c.b)} << 8) |
           Channel(c.a);
}

// The text's own alpha is the caller's; the outline's is baked in.
std::string KeyOf(const TextRenderer::Look& l) {
    auto col = [](uint32_t c) {
        return std::to_string(c >> 24) + "," + std::to_string((c >> 16) & 0xff) + "," + std::to_string((c >> 8) & 0xff);
    };
    return std::to_string(l.size) + "|" + std::to_string(l.wrap) + "|" + std::to_string(l.outline) + "|" +
           col(l.color) + "|" + col(l.outlineColor) + std::to_string(l.outlineColor & 0xff) + "|" +
           std::to_string(l.align) + std::to_string(l.bold) + std::to_string(l.richText) + "|" +
           std::to_string(l.lineSpacing) + "|" + l.text;
}

}  // namespace

// Has to run while the SDL renderer still exists, because destroying that renderer frees its
// textures too.
TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_)
        if (e.block.texture) SDL_DestroyTexture(e.block.texture);
}

// The block belongs to the cache and may be freed by EndFrame, so use it within the frame. Null
// means there is nothing to draw or the block could not be made.
const TextRenderer::Block* TextRenderer::Render(const Text& t, float pixelsPerUnit) {
    if (t.text.empty() || t.fontSize <= 0 || pixelsPerUnit <= 0) return nullptr;
    // The address serves only as a key. If another Text later sits at the same address, the
    // comparison of looks below notices any difference.
    Owner& owner = owners_[&t];
    owner.lastUsed = frame_;
    Look look;
    // Sizes are rounded to output pixels, so a tiny change of scale can keep the same block. Font
    // size 24 at 1.5 pixels per unit gives 36.
    look.size = std::max(1, static_cast<int>(std::lround(t.fontSize * pixelsPerUnit)));
    look.wrap = static_cast<int>(std::lround(t.gameObject().transform.size.x * pixelsPerUnit));
    // A visible outline colour gets at least one pixel however small the scale; a fully
    // transparent one turns the outline off.
    look.outline =
        t.outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * pixelsPerUnit))) : 0;
    // Alpha is forced to 255 here, so a text that fades in or out keeps its block instead of
    // making one per step.
    look.color = Packed(t.color) | 0xff;
    look.outlineColor = Packed(t.outlineColor);
    look.align = static_cast<int>(t.align);
    look.bold = t.bold;
    look.richText = t.richText;
    // Held in hundredths, 1.25 as 125, so smaller differences do not make a new block.
    look.lineSpacing = std::lround(t.lineSpacing * 100);
    // The string last: most frames it is the only field left to compare, and it compares equal.
    bool same = owner.look.size == look.size && owner.look.wrap == look.wrap && owner.look.outline == look.outline &&
                owner.look.color == look.color && owner.look.outlineColor == look.outlineColor &&
                owner.look.align == look.align && owner.look.bold == look.bold &&
                owner.look.richText == look.richText && owner.look.lineSpacing == look.lineSpacing &&
                owner.look.text == t.text;
    if (!same) {
        look.text = t.text;
        // Only a mark, since another Text may share the old block. A later Render of that key
        // clears it, and EndFrame frees a marked block only if this frame did not use it.
        if (auto old = cache_.find(owner.key); old != cache_.end()) old->second.replaced = true;
        owner.look = std::move(look);
        owner.key = KeyOf(owner.look);
    }
    if (auto it = cache_.find(owner.key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        it->second.replaced = false;
        return it->second.block.texture ? &it->second.block : nullptr;
    }
    // The entry exists before Make runs, so a failure stays cached without a texture and is not
    // tried again each frame while the text is still drawn.
    Entry& entry = cache_[owner.key];
    entry.lastUsed = frame_;
    return Make(t, owner.look, entry);
}

const TextRenderer::Block* TextRenderer::Make(const Text& t, const Look& look, Entry& entry) {
    int size = look.size, wrap = look.wrap, outline = look.outline;
    Fonts& fonts = Fonts::Get();
    // Supplies the line metrics. Every Font call for this block asks for the same size, so they
    // hold to the end.
    TTF_Font* regular = fonts.Font(size, t.bold, 0);
    if (!regular) return nullptr;
    // Alpha is 1 for the base colour, but alpha given in a colour tag is kept and baked into the
    // block.
    Color base{t.color.r, t.color.g, t.color.b, 1};
    auto runs = ParseRichText(t.text, base, t.richText);
    for (auto& r : runs) r.bold = r.bold || t.bold;
    // Widths are without outline and in output pixels, the unit of wrap. A string that cannot be
    // measured counts as 0.
    auto measure = [&](std::string_view s, bool bold) {
        int w = 0, h = 0;
        TTF_Font* f = fonts.Font(size, bold, 0);
        if (f && TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0) w = 0;
        return static_cast<float>(w);
    };
    auto lines = WrapText(runs, static_cast<float>(wrap), measure);
    if (lines.empty()) return nullptr;

    int lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(regular) * t.lineSpacing)));
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    int w = std::max(wrap, static_cast<int>(std::ceil(widest))) + 2 * outline;
    // Line spacing counts between lines only, and the last takes the full font height: three lines
    // at 30 with font height 34 and outline 2 give 60 + 34 + 4 = 98.
    int h = lineHeight * static_cast<int>(lines.size() - 1) + TTF_FontHeight(regular) + 2 * outline;
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);

    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        float inner = static_cast<float>(w - 2 * outline);
        // With 200 inside and a line of 150, left starts at 0, right at 50 and centre at 25.
        float x0 = t.align == Text::Align::Left    ? 0
                   : t.align == Text::Align::Right ? inner - line.width
                                                   : (inner - line.width) / 2;
        int y = outline + static_cast<int>(i) * lineHeight;
        // Outlines of the whole line first, so a neighbour's outline never covers a glyph.
        for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
            // Starts over in each pass, so the glyphs land exactly on their outlines.
            int x = outline + static_cast<int>(std::lround(x0));
            for (auto& run : line.runs) {
                TTF_Font* f = fonts.Font(size, run.bold, pass == 0 ? outline : 0);
                if (!f) continue;
                SDL_Surface* s = RenderRun(f, run.text, pass == 0 ? t.outlineColor : run.color);
                if (s) {
                    // SDL_ttf makes an outlined run larger by the outline on each side, so it is
                    // moved back by that much to stay centred on the plain glyphs.
                    BlendOver(canvas, s, pass == 0 ? x - outline : x, pass == 0 ? y - outline : y);
                    SDL_FreeSurface(s);
                }
                // Both passes advance by the plain width; using the outlined surface's width would
                // push later runs apart.
                x += static_cast<int>(measure(run.text, run.bold));
            }
        }
    }
    // The upload copies the pixels, so the surface can go whether or not it worked.
    entry.block.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (!entry.block.texture) return nullptr;
    ++textureEvents_;
    SDL_SetTextureBlendMode(entry.block.texture, SDL_BLENDMODE_BLEND);
    entry.block.width = w;
    entry.block.height = h;
    // The margin on every side, already counted in width and height.
    entry.block.pad = outline;
    return &entry.block;
}

// Four bytes for each ARGB8888 pixel. Entries whose block failed have no texture and add nothing.
size_t TextRenderer::cachedBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : cache_)
        if (e.block.texture) bytes += static_cast<size_t>(e.block.width) * static_cast<size_t>(e.block.height) * 4;
    return bytes;
}

void TextRenderer::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        const Entry& e = it->second;
        // A block last used in frame 10 survives the end of frame 130 and is freed at the end of
        // 131. A replaced one goes at the end of the first frame that does not use it.
        if ((e.replaced && e.lastUsed != frame_) || frame_ - e.lastUsed > kEvictAfterFrames) {
            if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(owners_, [this](const auto& o) { return frame_ - o.second.lastUsed > kEvictAfterFrames; });
    // Advanced last, because the checks above compare against the frame just drawn.
    ++frame_;
}

}  // namespace eng
