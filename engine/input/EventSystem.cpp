/*
 * Turns the frame's pointer events into handler calls on scene objects. Process replays them in
 * order: Down hit-tests the draw list and remembers a press target and a drag target, Move
 * promotes the press to a drag, and Up ends it with a release and then an end of drag or possibly
 * a click. The gesture lives in one static PressState that outlasts the frame, since a press may
 * be released many frames later.
 */
#include "input/Input.h"

#include <cmath>
#include <numbers>

#include "core/Object.h"
#include "core/World.h"
#include "render/DrawList.h"
#include "ui/Graphic.h"
#include "ui/InputField.h"

namespace eng {

namespace {

// Targets are handles, so one destroyed in mid-press resolves to null and Send skips it.
struct PressState {
    Handle<Object> press;
    Handle<Object> drag;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool down = false;
    bool dragging = false;
};

PressState& P() {
    static PressState s;
    return s;
}

// A component destroyed on its own stays in its object's list until the frame ends, so the token
// is checked too.
bool Live(const Component* c) { return c->Token()->alive && c->isActiveAndEnabled(); }

// The nearest object at or above `hit` with a pointer handler (one that takes drags if `drag`).
Object* HandlerObject(Object* hit, bool drag) {
    for (Object* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Live(c.get()) && (!drag || h->WantsDrag()))
                return o;
    return nullptr;
}

// Calls fn on each matching handler of the target, not just the first. Each handle is resolved and
// checked again just before its call, because an earlier handler may have destroyed or disabled
// it.
template <typename Fn>
void Send(const Handle<Object>& target, bool drag, Fn fn) {
    Object* o = target.Get();
    if (!o) return;
    // Handlers may add or remove components: walk a snapshot of handles.
    std::vector<Handle<Component>> hs;
    for (auto& c : o->components()) hs.push_back(c->HandleAs<Component>());
    for (auto& h : hs) {
        Component* c = h.Get();
        if (!c || !Live(c)) continue;
        auto* ph = dynamic_cast<PointerHandler*>(c);
        if (ph && (!drag || ph->WantsDrag())) fn(*ph);
    }
}

// Turns p by the opposite angle about centre, so it can be tested against an unrotated rectangle.
// At 90 degrees about (0, 0), the point (0, 10) becomes (10, 0).
Vec2 Unrotate(Vec2 p, Vec2 centre, float degrees) {
    if (degrees == 0) return p;
    float r = -degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(r), s = std::sin(r);
    Vec2 d = p - centre;
    return centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

bool IsUnder(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

void Down(World& world, Vec2 pos) {
    PressState& s = P();
    if (s.down) {
        // A press whose release we never saw: end it without a click.
        Send(s.press, false, [&](PointerHandler& h) { h.OnPointerUp(s.lastPosition); });
        if (s.dragging) Send(s.drag, true, [&](PointerHandler& h) { h.OnEndDrag(s.lastPosition); });
    }
    s = PressState{};
    Object* hit = EventSystem::HitTest(world, pos);
    // A press on empty space has a null hit, which is under nothing, so it also takes the focus
    // away.
    if (InputField* f = InputField::Focused(); f && !IsUnder(hit, &f->gameObject())) f->DeactivateInputField();
    Object* press = HandlerObject(hit, false);
    Object* drag = HandlerObject(hit, true);
    s.press = press ? press->handle() : Handle<Object>();
    s.drag = drag ? drag->handle() : Handle<Object>();
    s.pressPosition = s.lastPosition = pos;
    s.down = true;
    Send(s.press, false, [&](PointerHandler& h) { h.OnPointerDown(pos); });
}

void Move(Vec2 pos) {
    PressState& s = P();
    if (!s.down) return;
    // Travel is the straight distance from the press, so (0, 0) to (12, 16) is exactly 20 and
    // starts a drag. Without a drag target the press stays a press however far it moves.
    if (!s.dragging && s.drag && (pos - s.pressPosition).Length() >= EventSystem::kDragThreshold) {
        s.dragging = true;
        Send(s.drag, true, [&](PointerHandler& h) { h.OnBeginDrag(pos); });
    }
    if (s.dragging && pos != s.lastPosition) {
        Vec2 delta = pos - s.lastPosition;
        Send(s.drag, true, [&](PointerHandler& h) { h.OnDrag(delta); });
    }
    // Updated below the threshold too, so the first OnDrag carries only the latest step: moves to
    // 15 and then 25 report a delta of 10.
    s.lastPosition = pos;
}

void Up(World& world, Vec2 pos) {
    PressState& s = P();
    if (!s.down) return;
    // The release position counts as movement first, so a long jump that arrives only with the
    // release still becomes a drag and not a click.
    Move(pos);
    Send(s.press, false, [&](PointerHandler& h) { h.OnPointerUp(pos); });
    if (s.dragging) {
        Send(s.drag, true, [&](PointerHandler& h) { h.OnEndDrag(pos); });
    } else if (Object* press = s.press.Get()) {
        // Handlers are compared, not hit objects: pressing a button's label and releasing on its
        // background still clicks.
        if (HandlerObject(EventSystem::HitTest(world, pos), false) == press)
            Send(s.press, false, [&](PointerHandler& h) { h.OnPointerClick(pos); });
    }
    s = PressState{};
}

}  // namespace

Object* EventSystem::HitTest(World& world, Vec2 p) {
    auto items = BuildDrawList(world);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind != DrawItem::Kind::Image && it->kind != DrawItem::Kind::Text && it->kind != DrawItem::Kind::Area)
            continue;
        // The kind check above is what this unchecked cast relies on.
        auto* g = static_cast<Graphic*>(it->component);
        if (!g->raycastTarget || !it->raycastable) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        Object* o = it->object;
        Rect r = g->DrawRect();
        Vec2 local = Unrotate(p, {r.x + r.w / 2, r.y + r.h / 2}, o->WorldRotation());
        if (r.w > 0 && r.h > 0 && r.Contains(local)) return o;
    }
    return nullptr;
}

void EventSystem::Process(World& world) {
    for (const auto& e : Input::PointerEvents()) {
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down: Down(world, e.position); break;
            case Input::PointerEvent::Kind::Move: Move(e.position); break;
            case Input::PointerEvent::Kind::Up: Up(world, e.position); break;
        }
    }
}

// Sends no OnPointerUp or OnEndDrag to the targets it drops.
void EventSystem::Reset() { P() = PressState{}; }

}  // namespace eng
