#pragma once
#include "core/Component.h"
#include "core/Handle.h"

class ObjectPool;

// Base of everything a pool hands out. An object is either out (active, owned by its user) or
// in its pool's queue (inactive).
class PoolableObject : public eng::Component {
public:
    // The pool that made it; null once that pool is gone.
    eng::Handle<ObjectPool> Pool;

    // Resets the object each time the pool hands it out, before it becomes active.
    virtual void Init() = 0;

    void ReturnToPool();
    // Pooled objects are given back instead of destroyed, whatever `obj` is.
    void Destroy(eng::Object* obj);

    bool IsInPool() const { return inPool_; }

private:
    friend class ObjectPool;
    bool inPool_ = false;
};
