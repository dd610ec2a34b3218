#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace eng {

class World;

// Canvas units: a 1080 x 1920 portrait canvas, origin top-left, y down. `position` is the
// centre of the object relative to its parent's centre; `size` is its unscaled box (for UI
// widgets, sprites and colliders); `rotation` is in degrees, clockwise.
struct Transform {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    Vec2 size;
};

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    void SetParent(Object* newParent);
    // Makes this the last child (drawn on top of its siblings).
    void SetAsLastSibling();
    // Makes this the first child (drawn below its siblings).
    void SetAsFirstSibling();
    int SiblingIndex() const;
    // A direct child by name, or a path of names separated by '/'.
    Object* Find(const std::string& path) const;

    Transform transform;
    Vec2 WorldPosition() const;
    Vec2 WorldScale() const;
    float WorldRotation() const;
    void SetWorldPosition(Vec2 p);
    // The object's box in canvas units (scale applied, rotation ignored).
    Rect WorldRect() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->calls_ = Component::CallsOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void RemoveComponent(Component* c);

    Handle<Object> handle() { return Handle<Object>(this, token_); }
    std::shared_ptr<LifeToken> Token() const { return token_; }
    World& world() const { return *world_; }
    bool IsDestroyPending() const { return destroyPending_; }
    uint64_t id() const { return id_; }

private:
    friend class World;
    Object(World& world, std::string name, uint64_t id);
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    // Sets the cached flag of this object and the objects below it, and the world's lists.
    void CacheActive(bool nowActive);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_;
    uint64_t id_;
    bool activeSelf_ = true;
    // Every ancestor and this object active: kept up to date by SetActive and SetParent.
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace eng
