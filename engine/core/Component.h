#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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
    friend class CallbackList;

    // Which of the per-frame callbacks a type overrides: the world lists only those.
    // `&T::Update` names Component's own member unless T or a base between redeclares it; a
    // redeclaration that cannot be named from here (private) counts as an override.
    enum Calls : uint8_t { kCallsStart = 1, kCallsUpdate = 2, kCallsLateUpdate = 4 };
    using Callback = void (Component::*)();
    template <typename T>
    static constexpr uint8_t CallsOf() {
        uint8_t calls = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Start), Callback>; }) calls |= kCallsStart;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Callback>; }) calls |= kCallsUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Callback>; })
            calls |= kCallsLateUpdate;
        return calls;
    }

    Object* object_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered, OnDisable owed
    bool destroyed_ = false;
    uint8_t calls_ = kCallsStart | kCallsUpdate | kCallsLateUpdate;
    // Membership of the world's start, update and late-update lists.
    bool inStart_ = false;
    bool inUpdate_ = false;
    bool inLate_ = false;
    // Creation order; also the key of the world's lists.
    uint64_t order_ = 0;
    // Slot in the world's list of every live component.
    size_t slot_ = 0;
    // Routines started by this component that have not been stopped or reaped yet.
    std::vector<RoutineTask*> routines_;
};

template <typename T>
Handle<T> HandleOf(T* c) {
    return c ? c->template HandleAs<T>() : Handle<T>();
}

}  // namespace eng
