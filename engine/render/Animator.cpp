/*
 * Loads animation states from JSON and plays the chosen one as a series of sprites.
 * LoadAnimatorController parses a file once and shares the result through a cache; an Animator
 * plays either such a shared controller or its own list in own_. SetInteger, AddState and
 * SetController choose a state and pass it to Enter, which resets the clock and shows the first
 * picture. Update then advances ticks_, derives the frame from it and calls Show when the frame
 * changes. current_ is an index into whichever list is in use, so a change of list has to set it
 * again.
 */
#include "render/Animator.h"

#include <array>
#include <cmath>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Time.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "render/SpriteRenderer.h"
#include "ui/Image.h"

namespace eng {
namespace {

constexpr std::array<std::string_view, 1> kControllerExtensions{".json"};

// Holds shared pointers and is never cleared, so a loaded controller lives until the program ends.
std::map<std::string, AnimatorControllerPtr>& ControllerCache() {
    static std::map<std::string, AnimatorControllerPtr> cache;
    return cache;
}

// One bad state rejects the whole controller. Left-out "fps", "loop" and "parameter" keep the
// defaults of the structs, while "value" and "frames" are required; an empty "frames" list is
// accepted.
AnimatorControllerPtr ParseController(const std::string& path, const Json& j) {
    auto bad = [&](const std::string& why) -> AnimatorControllerPtr {
        Log::Error("animator controller \"" + path + "\": " + why);
        return nullptr;
    };
    if (!j.is_object()) return bad("not an object");
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("parameter")) {
        if (!j["parameter"].is_string()) return bad("\"parameter\" is not a string");
        c->parameter = j["parameter"].get<std::string>();
    }
    if (!j.contains("states") || !j["states"].is_array()) return bad("no \"states\" list");
    for (const Json& s : j["states"]) {
        if (!s.is_object() || !s.contains("value") || !s["value"].is_number_integer())
            return bad("a state without an integer \"value\"");
        AnimationState st;
        st.value = s["value"].get<int>();
        if (s.contains("fps")) {
            if (!s["fps"].is_number() || !(s["fps"].get<float>() > 0)) return bad("a state's \"fps\" is not positive");
            st.fps = s["fps"].get<float>();
        }
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) return bad("a state's \"loop\" is not true/false");
            st.loop = s["loop"].get<bool>();
        }
        if (!s.contains("frames") || !s["frames"].is_array()) return bad("a state without \"frames\"");
        for (const Json& f : s["frames"]) {
            if (!f.is_string()) return bad("a frame that is not a sprite path");
            // A missing picture is logged by LoadSprite and keeps its slot, so the timing holds.
            st.frames.push_back(LoadSprite(f.get<std::string>()));
        }
        c->states.push_back(std::move(st));
    }
    return c;
}

}  // namespace

AnimatorControllerPtr LoadAnimatorController(const std::string& path) {
    if (!IsSafeResourcePath(path)) return nullptr;
    auto& cache = ControllerCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Checked before LoadText, which logs a missing file; here a missing one has to return
    // quietly.
    if (!ResolveResource(path, kControllerExtensions)) return nullptr;
    auto text = LoadText(path, kControllerExtensions);
    if (!text) return nullptr;
    std::string error;
    auto j = ParseJson(*text, &error);
    if (!j) {
        Log::Error("animator controller \"" + path + "\" is not valid JSON: " + error);
        return nullptr;
    }
    auto c = ParseController(path, *j);
    // Failures are not cached, so a broken file is read and logged again on each call.
    if (c) cache[path] = c;
    return c;
}

void Animator::SetInteger(const std::string& name, int value) {
    // Stored even when no state matches or the name is not the driving parameter, so a state added
    // later can still pick it up.
    values_[name] = value;
    if (name != parameter) return;
    const AnimationState* s = Find(value);
    // Setting the value of the state already playing does not restart it.
    if (s && s != Current()) Enter(s);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}

void Animator::AddState(int value, std::vector<SpritePtr> frames, float fps, bool loop) {
    if (controller_) {
        // Adding to a shared controller would change every animator that plays it.
        own_ = controller_->states;
        controller_.reset();
    }
    // Remembers the value rather than the pointer, since push_back may move the states.
    int keep = Current() ? Current()->value : 0;
    bool had = Current() != nullptr;
    own_.push_back({value, std::move(frames), fps > 0 ? fps : 1, loop});
    // The vector may have moved: find the current state again by its value.
    if (had) {
        current_ = static_cast<int>(Find(keep) - own_.data());
        // Covers a fallback state that is playing because none matched. With the parameter at 5
        // and state 0 playing, adding state 5 switches to it at once.
        if (value == GetInteger(parameter) && keep != value) Enter(&own_.back());
        return;
    }
    // Nothing was playing, so the parameter picks the state, and without a match the first in the
    // list starts.
    const AnimationState* s = Find(GetInteger(parameter));
    Enter(s ? s : &own_.front());
}

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    own_.clear();
    // Must be cleared before the early returns, or the old index would point into the new list. A
    // null controller therefore leaves the animator without states.
    current_ = -1;
    if (!controller_) return;
    parameter = controller_->parameter;
    if (controller_->states.empty()) return;
    // Values set earlier survive the change, so the new controller starts in the state they
    // select.
    const AnimationState* s = Find(GetInteger(parameter));
    Enter(s ? s : &controller_->states.front());
}

int Animator::state() const {
    const AnimationState* s = Current();
    return s ? s->value : GetInteger(parameter);
}

bool Animator::IsStateFinished() const {
    const AnimationState* s = Current();
    if (!s || s->loop) return false;
    // Elapsed seconds times fps counts the pictures played: 6 frames at 10 fps finish at 0.6
    // seconds. An empty state that does not loop counts as finished at once.
    return ticks_ * kFrameSeconds * s->fps >= static_cast<double>(s->frames.size()) - 1e-6;
}

void Animator::Awake() { Show(); }

void Animator::Update() {
    const AnimationState* s = Current();
    if (!s || s->frames.empty()) return;
    ticks_ += speed;
    auto n = static_cast<long>(s->frames.size());
    // The small bias keeps 6 frames at 10 fps from landing a hair short of the next picture.
    long index = static_cast<long>(std::floor(ticks_ * kFrameSeconds * s->fps + 1e-6));
    // With 6 frames at 10 fps, 0.75 seconds gives index 7: a loop shows 7 % 6 = 1, and a single
    // run stays on 5.
    index = s->loop ? index % n : std::min(index, n - 1);
    // A negative speed can take ticks_ below zero; the first picture is held then.
    if (index < 0) index = 0;
    if (index != frame_) {
        frame_ = static_cast<int>(index);
        Show();
    }
}

// Null when no state has been entered or the index is outside the list in use.
const AnimationState* Animator::Current() const {
    const auto& states = controller_ ? controller_->states : own_;
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[current_] : nullptr;
}

const AnimationState* Animator::Find(int value) const {
    const auto& states = controller_ ? controller_->states : own_;
    // With duplicate values the first state wins.
    for (const auto& s : states)
        if (s.value == value) return &s;
    return nullptr;
}

// `s` must point into the list in use, since the index is the distance from its start.
void Animator::Enter(const AnimationState* s) {
    const auto& states = controller_ ? controller_->states : own_;
    current_ = static_cast<int>(s - states.data());
    frame_ = 0;
    ticks_ = 0;
    Show();
}

void Animator::Show() {
    const AnimationState* s = Current();
    // A slot whose picture failed to load leaves the previous sprite in place.
    if (!s || frame_ >= static_cast<int>(s->frames.size()) || !s->frames[frame_]) return;
    if (auto* image = gameObject().GetComponent<Image>())
        image->sprite = s->frames[frame_];
    else if (auto* renderer = gameObject().GetComponent<SpriteRenderer>())
        renderer->sprite = s->frames[frame_];
}

}  // namespace eng
