#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "input/Input.h"
#include "loop/Engine.h"
#include "platform/Resources.h"
#include "render/Camera.h"
#include "render/DrawList.h"
#include "render/Drawable.h"
#include "render/Renderer.h"
#include "render/SpriteRenderer.h"
#include "render/TextLayout.h"
#include "render/TextRenderer.h"
#include "render/Texture.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask2D.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"

using namespace eng;

namespace {

std::vector<std::string> Order(World& world) {
    std::vector<std::string> names;
    for (const auto& item : BuildDrawList(world)) names.push_back(item.object->name());
    return names;
}

Object* CanvasRoot(World& w, const std::string& name, const std::string& layer, int order) {
    Object* o = w.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingLayer = layer;
    c->sortingOrder = order;
    return o;
}

Object* ImageIn(World& w, const std::string& name, Object* parent) {
    Object* o = w.CreateObject(name, parent);
    o->AddComponent<Image>();
    return o;
}

struct Marker : Component, Drawable {
    std::optional<SortKey> key;
    void Draw(DrawContext&) const override {}
    std::optional<SortKey> DrawSorting() const override { return key; }
};

TEST(Engine_Render, CanvasesAndSpritesSortByLayerOrderThenHierarchy) {
    World w;
    Object* ui = CanvasRoot(w, "ui", "UI", 0);
    Object* board = CanvasRoot(w, "board", "Default", 5);
    Object* overlay = CanvasRoot(w, "overlay", "Overlay", -10);
    Object* low = CanvasRoot(w, "low", "UI", -1);
    ImageIn(w, "ui.a", ui);
    // A sprite tied with its canvas on (layer, order) draws after the canvas's whole block.
    Object* tied = w.CreateObject("ui.sprite", ui);
    tied->AddComponent<SpriteRenderer>()->sortingLayer = "UI";
    Object* uiB = ImageIn(w, "ui.b", ui);
    ImageIn(w, "ui.b.child", uiB);
    ImageIn(w, "board.a", board);
    ImageIn(w, "overlay.a", overlay);
    ImageIn(w, "low.a", low);
    // A nested canvas without override stays in its parent's block; with it, it sorts alone.
    Object* nested = w.CreateObject("nested", ui);
    nested->AddComponent<Canvas>()->sortingOrder = 100;
    ImageIn(w, "nested.a", nested);
    Object* popup = w.CreateObject("popup", board);
    auto* pc = popup->AddComponent<Canvas>();
    pc->overrideSorting = true;
    pc->sortingLayer = "UI";
    pc->sortingOrder = 3;
    ImageIn(w, "popup.a", popup);
    // World sprites join the same sort with their own layer and order.
    Object* block = w.CreateObject("block");
    auto* sr = block->AddComponent<SpriteRenderer>();
    sr->sortingLayer = "Puzzle";
    Object* fx = w.CreateObject("fx", ui);
    fx->AddComponent<Marker>()->key = Drawable::SortKey{"Overlay", 1};
    Object* inPlace = w.CreateObject("inPlace", ui);
    inPlace->AddComponent<Marker>();
    // Unknown layers read as Default.
    Object* odd = CanvasRoot(w, "odd", "NoSuchLayer", 6);
    ImageIn(w, "odd.a", odd);
    // A type derived from Image draws as one.
    struct Framed : Image {};
    w.CreateObject("odd.framed", odd)->AddComponent<Framed>();

    EXPECT_EQ(Order(w), (std::vector<std::string>{"board.a", "odd.a", "odd.framed", "block", "low.a", "ui.a", "ui.b",
                                                  "ui.b.child", "nested.a", "inPlace", "ui.sprite", "popup.a",
                                                  "overlay.a", "fx"}));
    EXPECT_EQ(BuildDrawList(w)[2].kind, DrawItem::Kind::Image);

    // Inactive objects, disabled components and objects being destroyed draw nothing.
    uiB->SetActive(false);
    sr->SetEnabled(false);
    w.Destroy(overlay);
    EXPECT_EQ(Order(w), (std::vector<std::string>{"board.a", "odd.a", "odd.framed", "low.a", "ui.a", "nested.a",
                                                  "inPlace", "ui.sprite", "popup.a", "fx"}));
}

TEST(Engine_Render, CanvasGroupAlphaMultipliesDownTheTree) {
    World w;
    Object* root = CanvasRoot(w, "root", "UI", 0);
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Object* panel = w.CreateObject("panel", root);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ImageIn(w, "img", panel);
    auto list = BuildDrawList(w);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].alpha, 0.25f);
    EXPECT_TRUE(list[0].raycastable);
}

// Reads one pixel of a PNG as 0xRRGGBB.
uint32_t PixelAt(const std::string& png, int x, int y) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return 0xdeadbeef;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    uint32_t p = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return p & 0xffffff;
}

TEST(Engine_Render, HeadlessScreenshotOfARedImageOnBlack) {
    EngineOptions opt;
    opt.headless = true;
    opt.headlessWidth = 108;
    opt.headlessHeight = 192;
    Engine engine(opt);
    World& w = engine.world();
    Object* root = CanvasRoot(w, "canvas", "UI", 0);
    Object* red = ImageIn(w, "red", root);
    red->GetComponent<Image>()->color = {1, 0, 0, 1};
    red->transform.position = {540, 480};
    red->transform.size = {1080, 960};
    // A half-filled horizontal bar: only its left half shows.
    Object* bar = ImageIn(w, "bar", root);
    auto* img = bar->GetComponent<Image>();
    img->color = {0, 0, 1, 1};
    img->fillAmount = 0.5f;
    bar->transform.position = {540, 1440};
    bar->transform.size = {1080, 200};
    // Text with CJK, tags and an empty one must not disturb the picture.
    Object* label = w.CreateObject("label", root);
    label->transform.position = {540, 1800};
    label->transform.size = {300, 100};
    label->AddComponent<Text>()->text = "<color=#00ff00>スコア</color> 123 とても長い説明の文章";
    w.CreateObject("empty", root)->AddComponent<Text>();
    engine.Step();

    auto path = (std::filesystem::temp_directory_path() / ("engine_render_shot_" + std::to_string(::getpid()) + ".png"))
                    .string();
    std::filesystem::remove(path);
    ASSERT_TRUE(engine.SaveScreenshot(path));
    EXPECT_EQ(PixelAt(path, 54, 20), 0xff0000u);   // in the red half
    EXPECT_EQ(PixelAt(path, 54, 120), 0x000000u);  // the black background
    EXPECT_EQ(PixelAt(path, 20, 144), 0x0000ffu);  // the bar's filled half
    EXPECT_EQ(PixelAt(path, 90, 144), 0x000000u);  // its empty half
    std::filesystem::remove(path);
}

// A solid square drawn through the draw context, as particles draw.
struct SolidSquare : Component, Drawable {
    float size = 200;
    Color color{0, 1, 0, 1};
    std::optional<SortKey> key;
    void Draw(DrawContext& c) const override {
        c.DrawSprite(nullptr, gameObject().WorldPosition(), {size, size}, 0, color);
    }
    std::optional<SortKey> DrawSorting() const override { return key; }
};

TEST(Engine_Render, RectMaskClipsItsSubtreeInDrawingAndHits) {
    EngineOptions opt;
    opt.headless = true;
    opt.headlessWidth = 108;
    opt.headlessHeight = 192;
    Engine engine(opt);
    World& w = engine.world();
    Object* root = CanvasRoot(w, "canvas", "UI", 0);
    // The mask covers canvas x 270..810, y 480..1440: output pixels 27..81 by 48..144.
    Object* board = w.CreateObject("board", root);
    board->transform.position = {540, 960};
    board->transform.size = {540, 960};
    board->AddComponent<RectMask2D>();
    // A block half above the board, as one entering from the top.
    Object* block = ImageIn(w, "block", board);
    block->GetComponent<Image>()->color = {1, 0, 0, 1};
    block->transform.position = {0, -480};
    block->transform.size = {300, 300};
    // A drawable with its own sort key still keeps its ancestor's clip.
    Object* spark = w.CreateObject("spark", board);
    spark->transform.position = {270, 200};
    auto* square = spark->AddComponent<SolidSquare>();
    square->key = Drawable::SortKey{"UI", 5};
    // A nested mask intersects with the outer one.
    Object* inner = w.CreateObject("inner", board);
    inner->transform.position = {0, 300};
    inner->transform.size = {1000, 100};
    inner->AddComponent<RectMask2D>();
    Object* bar = ImageIn(w, "bar", inner);
    bar->GetComponent<Image>()->color = {0, 0, 1, 1};
    bar->transform.size = {1080, 400};
    // Outside every mask, nothing is clipped.
    Object* loose = ImageIn(w, "loose", root);
    loose->GetComponent<Image>()->color = {1, 1, 1, 1};
    loose->transform.position = {100, 1800};
    loose->transform.size = {100, 100};
    engine.Step();

    auto path = (std::filesystem::temp_directory_path() / ("engine_render_mask_" + std::to_string(::getpid()) + ".png"))
                    .string();
    std::filesystem::remove(path);
    ASSERT_TRUE(engine.SaveScreenshot(path));
    struct Case {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {"block inside the mask", 54, 52, 0xff0000},           {"block above the mask", 54, 44, 0x000000},
        {"sorted drawable inside", 79, 116, 0x00ff00},         {"sorted drawable outside", 85, 116, 0x000000},
        {"nested bar inside both", 54, 126, 0x0000ff},         {"nested bar past the outer mask", 20, 126, 0x000000},
        {"nested bar past the inner mask", 54, 133, 0x000000}, {"unmasked image", 10, 180, 0xffffff},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelAt(path, c.x, c.y), c.rgb) << c.what;
    std::filesystem::remove(path);

    // What is clipped away cannot be hit either.
    EXPECT_EQ(EventSystem::HitTest(w, {540, 520}), block);
    EXPECT_EQ(EventSystem::HitTest(w, {540, 440}), nullptr);
    board->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::HitTest(w, {540, 440}), block);
}

TEST(Engine_Render, LetterboxBarsAreBlackAndTheCanvasTakesTheCameraColour) {
    EngineOptions opt;
    opt.headless = true;
    opt.headlessWidth = 200;  // wider than 9:16: bars left and right
    opt.headlessHeight = 160;
    Engine engine(opt);
    Object* cam = engine.world().CreateObject("cam");
    cam->AddComponent<Camera>()->backgroundColor = {1, 1, 1, 1};
    auto path = (std::filesystem::temp_directory_path() / ("engine_render_bars_" + std::to_string(::getpid()) + ".png"))
                    .string();
    ASSERT_TRUE(engine.SaveScreenshot(path));
    // The 90 x 160 canvas box starts at x 55.
    EXPECT_EQ(PixelAt(path, 10, 80), 0x000000u);
    EXPECT_EQ(PixelAt(path, 100, 80), 0xffffffu);
    EXPECT_EQ(PixelAt(path, 190, 80), 0x000000u);
    std::filesystem::remove(path);
}

TEST(Engine_Render, SpritesLoadByPathDecodeWhenDrawnAndCutFromSheets) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("engine_render_assets_" + std::to_string(::getpid()) + "");
    fs::create_directories(root / "Pics");
    // A 4 x 2 sheet: red on the left half, blue on the right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (root / "Pics/sheet.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    std::ofstream(root / "Pics/broken.png") << "not a picture";
    fs::path oldRoot = AssetsRoot();
    SetAssetsRoot(root);
    eng::uitest::LogCapture log;
    size_t cachedBefore = CachedSpriteCount();

    SpritePtr sheet = LoadSprite("Pics/sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->name, "sheet");
    EXPECT_EQ(sheet->size, (Vec2{4, 2}));
    EXPECT_FALSE(sheet->texture->decoded());  // the header gave the size
    EXPECT_EQ(LoadSprite("Pics/sheet"), sheet);
    // Another path of the same file is another sprite of the same pixels.
    SpritePtr byName = LoadSprite("Pics/sheet.png");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->texture, sheet->texture);
    EXPECT_EQ(LoadSprite("Pics/missing"), nullptr);
    EXPECT_EQ(LoadSprite("Pics/missing"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);  // a miss logs once
    EXPECT_EQ(LoadSprite("../Pics/sheet"), nullptr);
    EXPECT_EQ(LoadSprite("Pics/broken"), nullptr);

    SpritePtr blue = CutSprite(sheet, {2, 0, 10, 10}, "blue");  // clamped to the sheet
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->rect, (Rect{2, 0, 2, 2}));
    EXPECT_EQ(blue->texture, sheet->texture);
    EXPECT_EQ(CutSprite(sheet, {5, 5, 1, 1}, "outside"), nullptr);
    EXPECT_EQ(CutSprite(nullptr, {0, 0, 1, 1}, "none"), nullptr);

    {
        EngineOptions opt;
        opt.headless = true;
        opt.headlessWidth = 108;
        opt.headlessHeight = 192;
        Engine engine(opt);
        Object* canvas = CanvasRoot(engine.world(), "canvas", "UI", 0);
        Object* pic = ImageIn(engine.world(), "pic", canvas);
        pic->transform.position = {540, 960};
        pic->transform.size = {1080, 1920};
        pic->GetComponent<Image>()->sprite = blue;
        auto path =
            (fs::temp_directory_path() / ("engine_render_sprite_" + std::to_string(::getpid()) + ".png")).string();
        // Each screenshot's renderer decodes the file for its upload and lets the pixels go.
        for (int shot = 1; shot <= 2; ++shot) {
            ASSERT_TRUE(engine.SaveScreenshot(path));
            EXPECT_FALSE(sheet->texture->decoded()) << shot;
            EXPECT_EQ(sheet->texture->decodeCount(), shot);
            EXPECT_EQ(PixelAt(path, 54, 96), 0x0000ffu) << shot;
        }
        fs::remove(path);
    }

    // The cut keeps the texture alive, but the cache lets go of what nobody holds; loading the
    // file again while the cut lives gives the same texture, not a second copy.
    sheet.reset();
    byName.reset();
    ReleaseUnusedResources();
    EXPECT_LE(CachedSpriteCount(), cachedBefore);
    SpritePtr again = LoadSprite("Pics/sheet");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture, blue->texture);
    EXPECT_EQ(blue->texture->width(), 4);
    SetAssetsRoot(oldRoot);
    fs::remove_all(root);
}

// A renderer drawing into a surface of its own, the display set to match (as a window's).
struct SurfaceOutput {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<Renderer> renderer;
    Vec2 display = DisplaySize();

    SurfaceOutput(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl);
        SetDisplaySize({static_cast<float>(w), static_cast<float>(h)});
    }
    ~SurfaceOutput() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        SetDisplaySize(display);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xffffff;
    }
    void Mark(int x, int y) { static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] = 0xff123456; }
};

TEST(Engine_Render, AFrameEqualToTheOneShownIsNotDrawnAgain) {
    World w;
    World::SetCurrent(&w);
    SurfaceOutput out(108, 192);  // 0.1 output pixels per canvas unit
    Object* root = CanvasRoot(w, "canvas", "UI", 0);
    Object* box = ImageIn(w, "box", root);
    box->GetComponent<Image>()->color = {1, 0, 0, 1};
    box->transform.position = {540, 960};
    box->transform.size = {200, 200};
    Object* label = w.CreateObject("label", root);
    label->transform.position = {540, 1500};
    label->transform.size = {600, 100};
    label->AddComponent<Text>()->text = "1";
    ASSERT_TRUE(out.renderer->Draw(w, true));
    EXPECT_EQ(out.Pixel(54, 96), 0xff0000u);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"a move within the same output pixels", [&] { box->transform.position.x += 2; }, false},
        {"a move by a whole output pixel", [&] { box->transform.position.x += 10; }, true},
        {"a colour",
         [&] {
             box->GetComponent<Image>()->color = {0, 0, 1, 1};
         },
         true},
        {"a text", [&] { label->GetComponent<Text>()->text = "2"; }, true},
        {"a text back to one drawn before", [&] { label->GetComponent<Text>()->text = "1"; }, true},
        {"an object switched off", [&] { label->SetActive(false); }, true},
        {"a picture of its own",
         [&] {
             box->GetComponent<Image>()->color = Color::White();
             box->GetComponent<Image>()->sprite = MakeSolidSprite({0, 1, 0, 1}, 8, 8);
         },
         true},
    };
    for (const Case& c : cases) {
        c.change();
        // A kept frame leaves the output alone: the mark stays.
        out.Mark(0, 0);
        EXPECT_EQ(out.renderer->Draw(w, true), c.drawn) << c.what;
        EXPECT_EQ(out.Pixel(0, 0) == 0x123456u, !c.drawn) << c.what;
    }
    EXPECT_EQ(out.Pixel(54, 96), 0x00ff00u);
    // Without reuse (a screenshot, a window that lost its picture) every frame is drawn.
    EXPECT_TRUE(out.renderer->Draw(w, false));
    EXPECT_EQ(out.renderer->stats().framesKept, 2u);
    World::SetCurrent(nullptr);
}

TEST(Engine_Render, UploadsNotDrawnSinceTheScreenChangeBeforeAreReleased) {
    World w;
    World::SetCurrent(&w);
    SurfaceOutput out(108, 192);
    Object* root = CanvasRoot(w, "canvas", "UI", 0);
    Object* kept = ImageIn(w, "kept", root);
    kept->GetComponent<Image>()->sprite = MakeSolidSprite({1, 0, 0, 1}, 4, 4);
    kept->transform.position = {270, 960};
    kept->transform.size = {540, 1920};
    Object* cover = ImageIn(w, "cover", root);
    SpritePtr coverPicture = MakeSolidSprite({0, 0, 1, 1}, 4, 4);
    cover->GetComponent<Image>()->sprite = coverPicture;
    cover->transform.position = {810, 960};
    cover->transform.size = {540, 1920};
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textures, 2u);

    // Shown during one screen change and then hidden: kept through that change, released at
    // the next, while the picture itself stays with its owner.
    cover->SetActive(false);
    ReleaseUnusedResources();
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textures, 2u);
    ReleaseUnusedResources();
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textures, 1u);
    cover->SetActive(true);
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textures, 2u);
    EXPECT_EQ(out.Pixel(80, 96), 0x0000ffu);
    EXPECT_EQ(out.Pixel(20, 96), 0xff0000u);

    // A picture nobody holds goes at the next frame.
    cover->GetComponent<Image>()->sprite.reset();
    coverPicture.reset();
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textures, 1u);
    World::SetCurrent(nullptr);
}

TEST(Engine_Render, LargePicturesDrawnAtHalfOrLessUploadAtHalfSize) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("engine_render_large_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // 1024 x 512 of one-pixel columns, black and white: halved, each pixel is their average.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    for (int x = 0; x < 1024; x += 2) {
        SDL_Rect column{x, 0, 1, 512};
        SDL_FillRect(s, &column, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, (root / "stripes.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    fs::path oldRoot = AssetsRoot();
    SetAssetsRoot(root);
    {
        World w;
        World::SetCurrent(&w);
        SurfaceOutput out(540, 960);  // the window's half scale
        Object* canvas = CanvasRoot(w, "canvas", "UI", 0);
        Object* pic = ImageIn(w, "pic", canvas);
        SpritePtr stripes = LoadSprite("stripes");
        ASSERT_TRUE(stripes);
        pic->GetComponent<Image>()->sprite = stripes;
        pic->transform.position = {540, 960};
        pic->transform.size = {1024, 512};
        Object* icon = ImageIn(w, "icon", canvas);
        icon->GetComponent<Image>()->sprite = MakeSolidSprite({1, 0, 0, 1}, 100, 100);
        icon->transform.position = {100, 100};
        icon->transform.size = {100, 100};
        out.renderer->Draw(w, true);
        // The small picture keeps its pixels; the large one is a quarter, and grey.
        EXPECT_EQ(out.renderer->stats().textureBytes, 512u * 256 * 4 + 100 * 100 * 4);
        uint32_t grey = out.Pixel(270, 480);
        EXPECT_NEAR(static_cast<int>(grey & 0xff), 128, 1);
        EXPECT_EQ(grey, (grey & 0xff) * 0x010101u);
        // Popping in a little larger keeps the halved upload; drawn well past it, full size.
        pic->transform.scale = {1.3f, 1.3f};
        out.renderer->Draw(w, true);
        EXPECT_EQ(out.renderer->stats().textureBytes, 512u * 256 * 4 + 100 * 100 * 4);
        pic->transform.scale = {2, 2};
        out.renderer->Draw(w, true);
        EXPECT_EQ(out.renderer->stats().textureBytes, 1024u * 512 * 4 + 100 * 100 * 4);
        EXPECT_EQ(stripes->texture->decodeCount(), 2);
        World::SetCurrent(nullptr);
    }
    SetAssetsRoot(oldRoot);
    fs::remove_all(root);
}

TEST(Engine_Render, TextBlocksGoWhenTheirTextMovesOnAndFacesChangeSizeCleanly) {
    World w;
    World::SetCurrent(&w);
    SurfaceOutput out(540, 960);
    Object* root = CanvasRoot(w, "canvas", "UI", 0);
    auto label = [&](const std::string& name, const std::string& text, float y) {
        Object* o = w.CreateObject(name, root);
        o->transform.position = {540, y};
        o->transform.size = {600, 100};
        o->AddComponent<Text>()->text = text;
        return o->GetComponent<Text>();
    };
    Text* a = label("a", "1", 300);
    Text* b = label("b", "1", 600);
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textBlocks, 1u);  // one look, one block
    a->text = "2";
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textBlocks, 2u);  // "1" still drawn by b
    b->text = "3";
    out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textBlocks, 2u);  // "1" went: nobody draws it
    // A text merely hidden keeps its block a while (it may show again soon).
    b->gameObject().SetActive(false);
    for (int i = 0; i < 60; ++i) out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textBlocks, 2u);
    for (int i = 0; i < 100; ++i) out.renderer->Draw(w, true);
    EXPECT_EQ(out.renderer->stats().textBlocks, 1u);

    // One face serves every size: a size met again lays out as it did the first time.
    TextRenderer texts(out.sdl);
    Text* small = label("small", "Ag", 900);
    Text* large = label("large", "Ag", 1200);
    small->outlineColor = {0, 0, 0, 1};
    small->outlineWidth = 4;
    large->fontSize = 120;
    large->outlineColor = {0, 0, 0, 1};
    large->outlineWidth = 4;
    const TextRenderer::Block* first = texts.Render(*small, 1);
    ASSERT_TRUE(first);
    TextRenderer::Block before = *first;
    ASSERT_TRUE(texts.Render(*large, 1));
    EXPECT_GT(texts.Render(*large, 1)->height, before.height);
    small->text = "gA";
    const TextRenderer::Block* again = texts.Render(*small, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->height, before.height);
    EXPECT_EQ(again->width, before.width);
    EXPECT_EQ(again->pad, 4);
    World::SetCurrent(nullptr);
}

// Every code point is 10 units wide: wrapping is checked without a font.
float TenEach(std::string_view s, bool) {
    float w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) w += 10;
    return w;
}

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) {
        std::string s;
        for (auto& r : l.runs) s += r.text;
        out.push_back(s);
    }
    return out;
}

TEST(Engine_Render, TextWrapsAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 100, {}},
        {"hello world", 100, {"hello", "world"}},
        {"hello world", 0, {"hello world"}},
        {"ab  cd", 30, {"ab", "cd"}},
        {"あいうえお", 30, {"あいう", "えお"}},
        {"あいう。えお", 30, {"あいう。", "えお"}},  // the full stop never starts a line
        {"abcdefgh", 30, {"abc", "def", "gh"}},      // a word wider than the line is cut
        {"a\n\nb", 100, {"a", "", "b"}},
        {"スコアScore", 60, {"スコア", "Score"}},
        {"\xff\xfe broken", 100, {"\xff\xfe broken"}},  // stray bytes pass through
    };
    for (const auto& c : cases) {
        auto lines = WrapText(ParseRichText(c.text, Color::White(), true), c.width, TenEach);
        EXPECT_EQ(LineTexts(lines), c.lines) << c.text;
        for (auto& l : lines) {
            if (c.width > 0) {
                EXPECT_LE(l.width, c.width + 10) << c.text;
            }
        }
    }
}

TEST(Engine_Render, RichTextTagsColourRuns) {
    Color base{0.5f, 0.5f, 0.5f, 1};
    auto runs = ParseRichText("a<color=red>b<color=#00ff0080>c</color>d</color>e<b>f</b><i>g", base, true);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0], (TextRun{"a", base, false}));
    EXPECT_EQ(runs[1], (TextRun{"b", Color::Rgb(0xff0000), false}));
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_NEAR(runs[2].color.a, 0.5f, 0.01);
    EXPECT_EQ(runs[3], (TextRun{"d", Color::Rgb(0xff0000), false}));
    EXPECT_EQ(runs[4], (TextRun{"e", base, false}));
    EXPECT_EQ(runs[5], (TextRun{"f", base, true}));
    // Unknown tags stay as written.
    EXPECT_EQ(runs[6], (TextRun{"<i>g", base, false}));
    // A stray close tag, a bad colour and plain mode.
    EXPECT_EQ(ParseRichText("</color>x<color=nope>y", base, true).front().text, "x<color=nope>y");
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false).front().text, "<b>x</b>");
}

}  // namespace
