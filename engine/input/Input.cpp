/*
 * Keeps the polled input state and builds it from a queue of events. Feeding calls append to the
 * queue in arrival order; BeginFrame wipes the previous frame's flags, then applies the queued
 * events one by one, so a fed event becomes visible only after the next BeginFrame. Down and up
 * flags, key names and typed text last one frame, while held state, the pointer position and the
 * text input wish carry over. Everything sits in one static State.
 */
#include "input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace eng {

namespace {

// The kind tells which other field matters: pointer for Pointer, button for the two button kinds,
// value for the rest. Sharing one queue keeps events of different kinds in the order they were
// fed.
struct Queued {
    enum class Kind { Pointer, Key, KeyUp, Text, Button, ButtonUp };
    Kind kind;
    Input::PointerEvent pointer;
    std::string value;
    int button = 0;
};

// The right and middle mouse buttons (the left one is the pointer).
constexpr int kMouseButtons = 3;

// Slot 0 of the button arrays stays false, because button 0 is answered from the pointer state.
struct State {
    std::vector<Queued> queued;
    std::vector<Input::PointerEvent> pointerEvents;
    std::vector<std::string> keys;
    std::set<KeyCode> keysDown, keysUp, keysHeld;
    std::array<bool, kMouseButtons> buttonDown{}, buttonUp{}, buttonHeld{};
    std::string typed;
    bool held = false;
    bool textInputWanted = false;
    Vec2 position;
};

State& S() {
    static State s;
    return s;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Looks through the frame's whole event list, so a tap that starts and ends within one frame
// reports both down and up, while GetPointer is already false.
bool Has(Input::PointerEvent::Kind kind) {
    auto& e = S().pointerEvents;
    return std::any_of(e.begin(), e.end(), [kind](auto& p) { return p.kind == kind; });
}

void QueuePointer(Input::PointerEvent::Kind kind, Vec2 p) {
    S().queued.push_back({Queued::Kind::Pointer, {kind, p}, {}});
}

}  // namespace

bool Input::GetPointerDown() { return Has(PointerEvent::Kind::Down); }
bool Input::GetPointerUp() { return Has(PointerEvent::Kind::Up); }
bool Input::GetPointer() { return S().held; }
Vec2 Input::PointerPosition() { return S().position; }

// Compares with the names as they were fed, so it also works for a key that has no KeyCode.
bool Input::GetKeyDown(const std::string& name) {
    auto& k = S().keys;
    return std::any_of(k.begin(), k.end(), [&](auto& n) { return SameName(n, name); });
}

bool Input::GetKeyDown(KeyCode code) { return S().keysDown.count(code) > 0; }
bool Input::GetKey(KeyCode code) { return S().keysHeld.count(code) > 0; }
bool Input::GetKeyUp(KeyCode code) { return S().keysUp.count(code) > 0; }

bool Input::GetMouseButtonDown(int button) {
    if (button == 0) return GetPointerDown();
    // The range test comes before the index, so -1 or 3 gives false and reads nothing.
    return button > 0 && button < kMouseButtons && S().buttonDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButton(int button) {
    if (button == 0) return GetPointer();
    return button > 0 && button < kMouseButtons && S().buttonHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    if (button == 0) return GetPointerUp();
    return button > 0 && button < kMouseButtons && S().buttonUp[static_cast<size_t>(button)];
}

bool Input::AnyKeyDown() {
    const State& s = S();
    // The key names are tested rather than keysDown, so a key without a code counts. A key merely
    // held from an earlier frame does not.
    return !s.keys.empty() || GetPointerDown() ||
           std::any_of(s.buttonDown.begin(), s.buttonDown.end(), [](bool b) { return b; });
}

// Leaves the text empty, so a second caller in the same frame gets nothing. Text nobody takes is
// dropped by the next BeginFrame.
std::string Input::TakeTypedText() { return std::exchange(S().typed, {}); }

void Input::BeginFrame() {
    State& s = S();
    s.pointerEvents.clear();
    s.keys.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.typed.clear();
    // Emptying the queue as it is taken makes each event count for one frame only.
    auto queued = std::exchange(s.queued, {});
    for (auto& q : queued) {
        switch (q.kind) {
            case Queued::Kind::Pointer:
                s.pointerEvents.push_back(q.pointer);
                s.position = q.pointer.position;
                if (q.pointer.kind == PointerEvent::Kind::Down) s.held = true;
                if (q.pointer.kind == PointerEvent::Kind::Up) s.held = false;
                break;
            case Queued::Kind::Key:
                // The lookup must come before the move below, which gives the name away.
                if (auto code = KeyCodeFromName(q.value)) {
                    s.keysDown.insert(*code);
                    s.keysHeld.insert(*code);
                }
                s.keys.push_back(std::move(q.value));
                break;
            case Queued::Kind::KeyUp:
                // Only a key known to be held produces an up flag, so a stray KeyUp has no effect.
                // A key pressed and released in one frame ends up in both keysDown and keysUp but
                // not in keysHeld.
                if (auto code = KeyCodeFromName(q.value); code && s.keysHeld.erase(*code)) s.keysUp.insert(*code);
                break;
            case Queued::Kind::Text: s.typed += q.value; break;
            case Queued::Kind::Button:
                s.buttonDown[static_cast<size_t>(q.button)] = true;
                s.buttonHeld[static_cast<size_t>(q.button)] = true;
                break;
            case Queued::Kind::ButtonUp:
                // The held flag is read before the next line clears it; the other way round no
                // release would be reported.
                if (s.buttonHeld[static_cast<size_t>(q.button)]) s.buttonUp[static_cast<size_t>(q.button)] = true;
                s.buttonHeld[static_cast<size_t>(q.button)] = false;
                break;
        }
    }
}

void Input::PointerDown(Vec2 p) { QueuePointer(PointerEvent::Kind::Down, p); }
void Input::PointerMove(Vec2 p) { QueuePointer(PointerEvent::Kind::Move, p); }
void Input::PointerUp(Vec2 p) { QueuePointer(PointerEvent::Kind::Up, p); }
void Input::KeyDown(std::string name) { S().queued.push_back({Queued::Kind::Key, {}, std::move(name)}); }
void Input::KeyUp(std::string name) { S().queued.push_back({Queued::Kind::KeyUp, {}, std::move(name)}); }

void Input::MouseButtonDown(int button, Vec2 p) {
    if (button == 0) return PointerDown(p);
    // Out-of-range buttons are dropped here, which keeps BeginFrame's unchecked indexing within
    // the arrays. The position is used only for button 0, so a right click does not move the
    // pointer.
    if (button > 0 && button < kMouseButtons) S().queued.push_back({Queued::Kind::Button, {}, {}, button});
}

void Input::MouseButtonUp(int button, Vec2 p) {
    if (button == 0) return PointerUp(p);
    if (button > 0 && button < kMouseButtons) S().queued.push_back({Queued::Kind::ButtonUp, {}, {}, button});
}

void Input::TypeText(std::string text) { S().queued.push_back({Queued::Kind::Text, {}, std::move(text)}); }

// Also clears held keys and the text input wish, and reports no up events for what was held.
void Input::Reset() { S() = State{}; }

// Refers to the live list, which the next BeginFrame or Reset changes, so a caller that needs the
// events longer must copy them.
const std::vector<Input::PointerEvent>& Input::PointerEvents() { return S().pointerEvents; }

void Input::SetTextInputWanted(bool on) { S().textInputWanted = on; }
bool Input::TextInputWanted() { return S().textInputWanted; }

}  // namespace eng
