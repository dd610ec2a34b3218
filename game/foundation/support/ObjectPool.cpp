/*
 * Recycles objects through a ring buffer of handles, where head_ is the oldest entry and count_
 * the number waiting. Place pops entries until one is still alive, or builds a copy; Return
 * deactivates an object and pushes it at the tail. The inPool_ flag changes with each hand-over
 * and is what exposes a double return.
 */
#include "foundation/support/ObjectPool.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"

// Push and Pop divide by the ring's size and growth doubles it, so it must never be zero.
ObjectPool::ObjectPool() { _pool.resize(PoolSize); }

void ObjectPool::Push(eng::Handle<PoolableObject> obj) {
    if (count_ == _pool.size()) {
        // Unroll the ring into a buffer twice the size, oldest first.
        std::vector<eng::Handle<PoolableObject>> grown(_pool.size() * 2);
        // With 50 slots and head_ at 3, slot 3 moves to 0 and slot 2, the newest, to 49.
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(_pool[(head_ + i) % _pool.size()]);
        _pool = std::move(grown);
        head_ = 0;
    }
    // The tail wraps: with 50 slots, head_ 48 and 5 waiting, the new entry goes to slot 53 % 50 =
    // 3.
    _pool[(head_ + count_) % _pool.size()] = std::move(obj);
    ++count_;
}

// Call only while count_ is above zero, as Place does; the unsigned count would otherwise wrap
// round.
eng::Handle<PoolableObject> ObjectPool::Pop() {
    eng::Handle<PoolableObject> obj = std::move(_pool[head_]);
    _pool[head_].Reset();
    head_ = (head_ + 1) % _pool.size();
    --count_;
    return obj;
}

PoolableObject* ObjectPool::Place(float x, float y) {
    PoolableObject* obj = nullptr;
    // Copies destroyed while queued (with a screen, say) are skipped.
    while (!obj && count_ > 0) obj = Pop().Get();
    if (obj) {
        obj->gameObject().transform.position = {x, y};
    } else {
        eng::Object* copy = PooledObject.Build(world(), nullptr);
        if (!copy) {
            Loggeer::ErrorLog("ObjectPool \"" + gameObject().name() + "\": cannot build \"" + PooledObject.Describe() +
                              "\"");
            return nullptr;
        }
        obj = copy->GetComponent<PoolableObject>();
        if (!obj) {
            Loggeer::ErrorLog("ObjectPool \"" + gameObject().name() + "\": \"" + PooledObject.Describe() +
                              "\" has no PoolableObject");
            // Without this the unusable copy would stay behind in the world.
            world().Destroy(copy);
            return nullptr;
        }
        copy->transform.position = {x, y};
        // Needed only for a new copy; a recycled object still carries its pool handle.
        obj->Pool = HandleAs<ObjectPool>();
    }
    obj->inPool_ = false;
    obj->Init();
    obj->gameObject().SetActive(true);
    return obj;
}

void ObjectPool::Return(PoolableObject* obj) {
    if (!obj) return;
    if (obj->inPool_) {
        Loggeer::ErrorLog("ObjectPool \"" + gameObject().name() + "\": \"" + obj->gameObject().name() +
                          "\" returned twice; ignored");
        return;
    }
    obj->gameObject().SetActive(false);
    obj->inPool_ = true;
    Push(eng::HandleOf(obj));
}
