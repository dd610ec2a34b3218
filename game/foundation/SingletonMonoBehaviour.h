#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/World.h"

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
            eng::World* world = eng::World::Current();
            instance = world ? eng::HandleOf(world->template FindFirst<T>()) : eng::Handle<T>();
        }
        return instance.Get();
    }

protected:
    static inline eng::Handle<T> instance;
};
