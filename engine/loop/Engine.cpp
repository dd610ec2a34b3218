/*
 * Runs the game one frame at a time, in an SDL window or headless. The constructor makes this
 * engine and its world the current ones, loads the replay script, opens the window and starts
 * audio. Step then carries input from SDL and the script into Input, lets EventSystem and the
 * world act on it, and ends with audio, hooks and drawing. Platform holds the window side: it is
 * null when headless, and its window or renderer is null when SDL could not create one, so
 * PollPlatform and Draw each test for what they use.
 */
#include "loop/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <thread>

#include "audio/Audio.h"
#include "core/Log.h"
#include "core/Time.h"
#include "input/Input.h"
#include "loop/FramePacer.h"
#include "platform/Files.h"
#include "render/Camera.h"
#include "render/Renderer.h"

namespace eng {

namespace {
// The engine constructed last, not owned. It is null before the first one and after that engine is
// gone.
Engine* gEngine = nullptr;
// SDL reports mouse events it made up from touches with this id; the touch events are used.
constexpr Uint32 kTouchMouse = SDL_TOUCH_MOUSEID;

// Input's button numbers: 0 left (the pointer), 1 right, 2 middle; -1 for the others.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Vertical sync alone paces the frames when the display runs at the game's rate.
bool DisplayMatchesFrameRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    // A failed query counts as no match, which leaves the pacing to FramePacer's sleep.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    return mode.refresh_rate >= kFrameRate - 2 && mode.refresh_rate <= kFrameRate + 2;
}
}  // namespace

// The window side: absent when headless.
struct Engine::Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    // The state last sent to the world, so that PollPlatform reports changes only.
    bool paused = false;
    // One finger at a time drives the pointer; `finger` means something only while this is true.
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    // The renderer waits for the vertical blank in its present.
    bool vsync = false;
    // The window may have lost its picture (exposed, resized, a reset device): draw even an
    // unchanged frame.
    bool redraw = true;
    FramePacer pacer;

    ~Platform() {
        // The Renderer was built on sdlRenderer and has to go before it. Left to the member's own
        // destructor, it would go after this body, with sdlRenderer already destroyed.
        renderer.reset();
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    gEngine = this;
    World::SetCurrent(&world_);
    // Input and EventSystem are reached through static calls, not members, so a new engine starts
    // by clearing what an earlier one may have left there.
    Input::Reset();
    EventSystem::Reset();
    // An unreadable script is logged and the run goes on with no replay events.
    if (!options_.inputScript.empty()) {
        if (auto text = Files::ReadAll(options_.inputScript))
            replay_ = ParseReplayScript(*text);
        else
            Log::Error("input script not readable: " + options_.inputScript);
    }
    if (options_.headless) {
        SetDisplaySize({static_cast<float>(options_.headlessWidth), static_cast<float>(options_.headlessHeight)});
    } else {
        auto p = std::make_unique<Platform>();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("cannot start video: ") + SDL_GetError());
        } else {
            p->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options_.windowWidth, options_.windowHeight, SDL_WINDOW_RESIZABLE);
            if (!p->window) Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        }
        if (p->window) {
            p->sdlRenderer = SDL_CreateRenderer(p->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Second try without acceleration or vertical sync, for machines where the first kind
            // of renderer cannot be created.
            if (!p->sdlRenderer) p->sdlRenderer = SDL_CreateRenderer(p->window, -1, SDL_RENDERER_SOFTWARE);
            if (!p->sdlRenderer) Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        }
        if (p->sdlRenderer) {
            p->renderer = std::make_unique<Renderer>(p->sdlRenderer);
            SDL_RendererInfo info;
            // Asking for vertical sync does not guarantee it, so the flag is read back from the
            // renderer that was really made.
            p->vsync = SDL_GetRendererInfo(p->sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
            // Vertical sync on a display faster than the game would let frames through too
            // quickly, so both conditions have to hold.
            p->pacer.SetVsyncPaces(p->vsync && DisplayMatchesFrameRate(p->window));
            int w = 0, h = 0;
            SDL_GetWindowSize(p->window, &w, &h);
            SetDisplaySize({static_cast<float>(w), static_cast<float>(h)});
            // Only a focused text field wants the platform's text input (and its keyboard).
            SDL_StopTextInput();
        } else {
            // A failure at any step above leads here, and the game still runs, with the headless
            // size as its display.
            Log::Error("running without a window");
            SetDisplaySize({static_cast<float>(options_.headlessWidth), static_cast<float>(options_.headlessHeight)});
        }
        platform_ = std::move(p);
    }
    Audio::Init(options_.headless);
}

Engine::~Engine() {
    Audio::Shutdown();
    platform_.reset();
    // The display size is set through a free function and outlives the engine, so it goes back to
    // the canvas size.
    SetDisplaySize({kCanvasWidth, kCanvasHeight});
    if (gEngine == this) gEngine = nullptr;
    // world_ is destroyed after this body, so its objects are torn down with no current world set.
    if (World::Current() == &world_) World::SetCurrent(nullptr);
}

Engine* Engine::Current() { return gEngine; }

// Takes effect at the end of a frame: the Step under way completes and then returns false.
void Engine::RequestQuit() { quit_ = true; }

void Engine::AddFrameHook(std::function<void()> hook) {
    // An empty function is dropped here because calling it in Step would throw
    // std::bad_function_call.
    if (hook) hooks_.push_back(std::move(hook));
}

void Engine::FeedReplay() {
    // `<=` also delivers events for frame 0: Step raises frame_ before calling this, so the first
    // frame is 1 and they arrive then. The loop stops at the first later event, which is why
    // replay_ has to be sorted.
    while (replayNext_ < replay_.size() && replay_[replayNext_].frame <= frame_) {
        const ReplayEvent& e = replay_[replayNext_++];
        switch (e.kind) {
            case ReplayEvent::Kind::Down: Input::PointerDown(e.position); break;
            case ReplayEvent::Kind::Move: Input::PointerMove(e.position); break;
            case ReplayEvent::Kind::Up: Input::PointerUp(e.position); break;
            case ReplayEvent::Kind::Key:
                Input::KeyDown(e.value);
                Input::KeyUp(e.value);
                break;
            case ReplayEvent::Kind::KeyDown: Input::KeyDown(e.value); break;
            case ReplayEvent::Kind::KeyUp: Input::KeyUp(e.value); break;
            case ReplayEvent::Kind::MouseDown: Input::MouseButtonDown(e.button, e.position); break;
            case ReplayEvent::Kind::MouseUp: Input::MouseButtonUp(e.button, e.position); break;
            case ReplayEvent::Kind::Text: Input::TypeText(e.value); break;
        }
    }
}

void Engine::PollPlatform() {
    Platform* p = platform_.get();
    if (!p || !p->window) return;
    auto pause = [&](bool paused) {
        // Minimising can bring both a minimised and a focus-lost event; the world hears of the
        // first alone.
        if (paused == p->paused) return;
        p->paused = paused;
        world_.SendApplicationPause(paused);
    };
    auto toCanvas = [](float x, float y) { return ScreenToCanvas({x, y}); };
    Vec2 display = DisplaySize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Only the flag is set, so the rest of the queue is still read and the frame
            // completes.
            case SDL_QUIT: quit_ = true; break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: p->redraw = true; break;
            case SDL_WINDOWEVENT:
                p->redraw = true;
                // A window moved to another display may meet another refresh rate, so the pacing
                // choice is made again then.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SetDisplaySize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    p->pacer.SetVsyncPaces(p->vsync && DisplayMatchesFrameRate(p->window));
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    pause(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    pause(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != kTouchMouse)
                    if (int b = MouseButtonIndex(e.button.button); b >= 0)
                        Input::MouseButtonDown(b, toCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != kTouchMouse)
                    if (int b = MouseButtonIndex(e.button.button); b >= 0)
                        Input::MouseButtonUp(b, toCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != kTouchMouse) Input::PointerMove(toCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // Further fingers are ignored while the first is held. When it lifts, one still
                // resting on the screen does not take over; the next finger to come down does.
                if (!p->fingerDown) {
                    p->fingerDown = true;
                    p->finger = e.tfinger.fingerId;
                    // SDL gives finger positions as fractions of the window, so 0.5 on a display
                    // 1080 wide becomes 540 before the change to canvas units.
                    Input::PointerDown(toCanvas(e.tfinger.x * display.x, e.tfinger.y * display.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (p->fingerDown && e.tfinger.fingerId == p->finger)
                    Input::PointerMove(toCanvas(e.tfinger.x * display.x, e.tfinger.y * display.y));
                break;
            case SDL_FINGERUP:
                if (p->fingerDown && e.tfinger.fingerId == p->finger) {
                    p->fingerDown = false;
                    Input::PointerUp(toCanvas(e.tfinger.x * display.x, e.tfinger.y * display.y));
                }
                break;
            // Keys go by SDL's name for them, through the same call FeedReplay makes with the
            // names from a script.
            case SDL_KEYDOWN: Input::KeyDown(SDL_GetKeyName(e.key.keysym.sym)); break;
            case SDL_KEYUP: Input::KeyUp(SDL_GetKeyName(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
            default: break;
        }
    }
    // Compared every frame but switched only on a difference, since starting text input can bring
    // up an on-screen keyboard.
    bool wanted = Input::TextInputWanted();
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

bool Engine::Step() {
    ++frame_;
    PollPlatform();
    FeedReplay();
    // Comes after both sources of input, so window events and script events of this frame are in
    // before EventSystem looks at them.
    Input::BeginFrame();
    EventSystem::Process(world_);
    world_.Step();
    Audio::Update();
    // The size is read anew each time round, so a hook added by another hook is called in the same
    // frame.
    for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i]();
    Draw();
    return !quit_;
}

void Engine::Draw() {
    Platform* p = platform_.get();
    if (!p || !p->renderer) return;
    // An idle screen makes the same frame again and again; the window keeps showing it.
    bool drawn = p->renderer->Draw(world_, !p->redraw);
    p->redraw = false;
    // SDL does not keep the back buffer's contents after a present, so presenting without a fresh
    // drawing could show anything.
    if (drawn) SDL_RenderPresent(p->sdlRenderer);
    // Sleeps after an undrawn frame too: with no present there is no vertical sync to wait for,
    // and an idle screen would otherwise run the loop flat out.
    std::this_thread::sleep_until(p->pacer.Presented(FramePacer::Clock::now(), drawn));
}

int Engine::Run(std::function<void()> perFrame) {
    // With frames = 3 this steps until frame_ is 3; with 0 it steps nothing but can still write a
    // screenshot. Earlier direct calls to Step count towards the limit.
    while (!quit_ && (options_.frames < 0 || frame_ < static_cast<uint64_t>(options_.frames))) {
        Step();
        if (perFrame) perFrame();
    }
    // Reaching the frame limit is not a quit, so the world is not told of one.
    if (quit_) world_.SendApplicationQuit();
    int code = 0;
    // A failed screenshot is the one thing that makes the exit code 1.
    if (!options_.screenshotPath.empty() && !SaveScreenshot(options_.screenshotPath)) code = 1;
    return code;
}

bool Engine::SaveScreenshot(const std::string& pngPath) {
    Vec2 d = DisplaySize();
    int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("screenshot: no surface: ") + SDL_GetError());
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The inner block ends the Renderer's life before the SDL renderer it draws with is
            // destroyed. It needs only the world and a surface, so this works headless too.
            Renderer renderer(soft);
            renderer.Draw(world_);
            // SDL queues drawing commands; the present carries them out on the surface.
            SDL_RenderPresent(soft);
        }
        SDL_DestroyRenderer(soft);
        // The surface is not the renderer's property, so it outlives it and is freed below,
        // whether or not the save worked.
        ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
        if (!ok) Log::Error("screenshot: cannot write " + pngPath + ": " + IMG_GetError());
    } else {
        Log::Error(std::string("screenshot: no software renderer: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    if (ok) Log::Info("screenshot written: " + pngPath);
    return ok;
}

}  // namespace eng
