/*
 * Keeps the object tree: each object owns its children and components, and caches whether it and
 * its ancestors are all active. A change of activity or parent first refreshes that cache and the
 * world's callback lists over the whole subtree, then walks it again to send Awake, OnEnable or
 * OnDisable. World transforms are not stored but computed up the parent chain on each call.
 */
#include "core/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/World.h"

namespace eng {

Object::Object(World& world, std::string name, uint64_t id) : world_(&world), name_(std::move(name)), id_(id) {}

Object::~Object() {
    token_->alive = false;
    for (auto& c : components_) c->token_->alive = false;
}

void Object::SetActive(bool on) {
    if (on == activeSelf_) return;
    activeSelf_ = on;
    bool now = on && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    CacheActive(now);
    PropagateActive(now);
}

void Object::CacheActive(bool nowActive) {
    // The whole subtree first, so that every callback below already sees the new state.
    activeInHierarchy_ = nowActive;
    for (auto& c : components_) world_->Relist(c.get());
    for (auto& ch : children_)
        if (ch->activeSelf_) ch->CacheActive(nowActive);
}

void Object::PropagateActive(bool nowActive) {
    // Indexes, not iterators: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have switched the object or component off, hence the fresh check;
            // enableSent_ keeps OnEnable and OnDisable paired.
            if (c->enabled_ && !c->enableSent_ && activeInHierarchy()) {
                c->enableSent_ = true;
                c->OnEnable();
            }
        } else {
            world_->StopTasksOf(c);
            if (c->enableSent_) {
                c->enableSent_ = false;
                c->OnDisable();
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        Object* ch = children_[i].get();
        // A callback may have flipped this object back; the nested walk has then sent the newer
        // state, and this one stops here.
        if (ch->activeSelf_ && activeInHierarchy() == nowActive) ch->PropagateActive(nowActive);
    }
}

// On an inactive object neither Awake nor OnEnable is sent; PropagateActive catches up when the
// object first becomes active. object_ must be set before RegisterComponent, whose Relist reads
// it.
void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy() && !raw->enableSent_) {
            raw->enableSent_ = true;
            raw->OnEnable();
        }
    }
}

void Object::RemoveComponent(Component* c) { world_->Destroy(c); }

// transform stays as it was and is from then on relative to the new parent, so the object may move
// on screen unless the caller puts it back with SetWorldPosition.
void Object::SetParent(Object* newParent) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    bool was = activeInHierarchy_;
    std::unique_ptr<Object> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& u) { return u.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = world_->DetachRoot(this);
    }
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->AdoptRoot(std::move(self));
    bool now = activeSelf_ && (!newParent || newParent->activeInHierarchy_);
    if (was == now) return;
    CacheActive(now);
    PropagateActive(now);
}

void Object::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& u) { return u.get() == this; });
    auto self = std::move(*it);
    sib.erase(it);
    sib.push_back(std::move(self));
}

void Object::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& u) { return u.get() == this; });
    std::rotate(sib.begin(), it, it + 1);
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Tries every child with the first name, not just the first one: for "a/b" with two children named
// a, the second is searched when the first holds no b.
Object* Object::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name_ != head) continue;
        if (slash == std::string::npos) return ch.get();
        if (auto* found = ch->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(r), s = std::sin(r);
    // Clockwise on screen, where y points down.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 Object::WorldScale() const {
    Vec2 s = transform.scale;
    for (const Object* p = parent_; p; p = p->parent_) s = s * p->transform.scale;
    return s;
}

float Object::WorldRotation() const {
    float r = transform.rotation;
    for (const Object* p = parent_; p; p = p->parent_) r += p->transform.rotation;
    return r;
}

// The local position is scaled, then turned, then added to the parent's. Under a root at (100, 0)
// with scale 2 and rotation 90, local (10, 0) becomes (20, 0), then (0, 20), and ends at (100,
// 20).
Vec2 Object::WorldPosition() const {
    if (!parent_) return transform.position;
    Vec2 local = transform.position * parent_->WorldScale();
    return parent_->WorldPosition() + Rotate(local, parent_->WorldRotation());
}

void Object::SetWorldPosition(Vec2 p) {
    if (!parent_) {
        transform.position = p;
        return;
    }
    // Undoes WorldPosition in reverse order: subtract, turn back, divide. An axis with zero scale
    // cannot be divided out, so its local value becomes 0.
    Vec2 rel = Rotate(p - parent_->WorldPosition(), -parent_->WorldRotation());
    Vec2 s = parent_->WorldScale();
    transform.position = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0};
}

Rect Object::WorldRect() const {
    Vec2 c = WorldPosition();
    Vec2 s = WorldScale();
    // The absolute scale keeps a mirrored object's box from having a negative width or height.
    float w = transform.size.x * std::fabs(s.x), h = transform.size.y * std::fabs(s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace eng
