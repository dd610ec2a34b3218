#pragma once
#include <string>
#include <vector>

#include "core/Math.h"
#include "input/KeyCode.h"

namespace eng {

class Object;
class World;

// Polled input of the current frame. Feeding calls (the app loop, the replay script, tests)
// queue events for the next frame; BeginFrame makes the queued events the current frame's and
// clears the previous frame's flags.
class Input {
public:
    // The primary pointer (a touch or the left mouse button) went down / up this frame.
    static bool GetPointerDown();
    static bool GetPointerUp();
    // Held at the end of this frame's events.
    static bool GetPointer();
    // Canvas units.
    static Vec2 PointerPosition();
    // SDL key names ("Escape", "Return", "Space", "A"), compared without case.
    static bool GetKeyDown(const std::string& name);
    // By key code: went down this frame, held at the end of this frame's events, went up.
    static bool GetKeyDown(KeyCode code);
    static bool GetKey(KeyCode code);
    static bool GetKeyUp(KeyCode code);
    // Mouse buttons: 0 the primary pointer (left button or touch), 1 the right, 2 the middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Some key or mouse button went down this frame.
    static bool AnyKeyDown();
    // Text typed this frame (UTF-8); the first caller takes it.
    static std::string TakeTypedText();

    static void BeginFrame();
    static void PointerDown(Vec2 canvasPosition);
    static void PointerMove(Vec2 canvasPosition);
    static void PointerUp(Vec2 canvasPosition);
    // A key goes down and stays held until its KeyUp (names as GetKeyDown takes them).
    static void KeyDown(std::string name);
    static void KeyUp(std::string name);
    // The right (1) and middle (2) mouse buttons; the left one is the pointer (PointerDown).
    static void MouseButtonDown(int button, Vec2 canvasPosition);
    static void MouseButtonUp(int button, Vec2 canvasPosition);
    static void TypeText(std::string text);
    // Forgets everything, queued and current (tests, engine start).
    static void Reset();

    struct PointerEvent {
        enum class Kind { Down, Move, Up };
        Kind kind;
        Vec2 position;
    };
    // This frame's pointer events in the order they happened (EventSystem reads them).
    static const std::vector<PointerEvent>& PointerEvents();

    // Whether a focused text field wants the platform's text input (on-screen keyboard, IME).
    static void SetTextInputWanted(bool on);
    static bool TextInputWanted();
};

// Mixed into a Component to receive pointer events from the EventSystem. Down, up and click go
// to the nearest handler at or above the hit object; drags go to the nearest one that says
// WantsDrag (a button inside a scroll view gets the click, the scroll view gets the drag).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*position*/) {}
    virtual void OnPointerUp(Vec2 /*position*/) {}
    virtual void OnPointerClick(Vec2 /*position*/) {}
    virtual void OnBeginDrag(Vec2 /*position*/) {}
    virtual void OnDrag(Vec2 /*delta*/) {}
    virtual void OnEndDrag(Vec2 /*position*/) {}
    virtual bool WantsDrag() const { return false; }
};

class EventSystem {
public:
    // Delivers this frame's pointer events. A click is a down and an up on the same handler
    // with no drag in between.
    static void Process(World& world);
    // The topmost raycast target under a canvas point (reverse draw order), or null.
    static Object* HitTest(World& world, Vec2 canvasPosition);
    // Forgets the press and drag in progress.
    static void Reset();
    // Pointer travel (canvas units) after which a press becomes a drag.
    static constexpr float kDragThreshold = 20;
};

}  // namespace eng
