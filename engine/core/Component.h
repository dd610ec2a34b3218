#pragma once
#include <memory>
#include <string>

#include "core/Handle.h"
#include "core/Routine.h"

namespace eng {

class Object;
class World;

// Base of everything attached to an object. Callbacks run in this order over a life:
// Awake (when the component is added to an active object, else at the object's first
// activation), OnEnable, Start (before the first Update), Update and LateUpdate each frame,
// OnDisable, OnDestroy.
class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Object& gameObject() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Starts a routine: it runs at once up to its first wait. On an inactive object nothing
    // runs and the returned handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // The component's type name as the dump shows it.
    std::string TypeName() const;

    template <typename T>
    Handle<T> HandleAs() {
        return Handle<T>(static_cast<T*>(this), token_);
    }
    std::shared_ptr<LifeToken> Token() const { return token_; }

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered, OnDisable owed
    bool destroyed_ = false;
    uint64_t order_ = 0;
};

template <typename T>
Handle<T> HandleOf(T* c) {
    return c ? c->template HandleAs<T>() : Handle<T>();
}

}  // namespace eng
