#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/World.h"

// Forgets what every singleton type has cached, so the next Instance() looks again (a new run).
void ForgetSingletonInstances();

namespace singleton_detail {
// Each singleton type enters its cache here at its first lookup.
void RegisterCache(void (*forget)());
}  // namespace singleton_detail

// Base of the components that exist once at a time and are reached from anywhere.
// Instance() only finds: it never creates an object, never logs, and keeps nothing alive
// across screens. Users that must survive a screen change keep their own object alive.
template <typename T>
class SingletonMonoBehaviour : public eng::Component {
public:
    static T* Instance() {
        // A handle, so a component destroyed with its screen reads as gone and is looked up
        // again; a miss is not remembered, the next call looks again.
        if (!instance) {
            static const bool registered = (singleton_detail::RegisterCache([] { instance.Reset(); }), true);
            (void)registered;
            eng::World* world = eng::World::Current();
            instance = world ? eng::HandleOf(world->template FindFirst<T>()) : eng::Handle<T>();
        }
        return instance.Get();
    }

protected:
    // For the users that exist once for the whole run: a later copy destroys itself (true).
    bool RemoveIfDuplicate() {
        T* first = Instance();
        if (!first || first == static_cast<T*>(this)) return false;
        this->world().Destroy(this);
        return true;
    }
    // A root object is part of no screen, so no screen change takes it. Moved on the next frame,
    // not while the tree that holds it may still be being built.
    void MoveToRootNextFrame() {
        if (!this->gameObject().parent()) return;
        eng::Object* self = &this->gameObject();
        this->world().CallLater(
            0, [self] { self->SetParent(nullptr); }, this->Token());
    }

    static inline eng::Handle<T> instance;
};
