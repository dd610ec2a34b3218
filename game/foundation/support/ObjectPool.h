#pragma once
#include <cstddef>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "foundation/support/PoolableObject.h"
#include "foundation/support/TemplateRef.h"

// Keeps returned copies of one template and hands them out again, oldest first, so objects
// made and dropped many times a second (sound players, blocks) are not rebuilt each time.
// The pool never destroys or shrinks; it grows to the most objects out at once.
class ObjectPool : public eng::Component {
public:
    // The template copies are made from; its root must carry a PoolableObject.
    TemplateRef PooledObject;
    // The queue's first capacity, not a limit.
    static constexpr size_t PoolSize = 50;

    ObjectPool();

    // Hands out an object at (x, y): the oldest returned one, or a new copy (no parent) when
    // none is waiting. Init runs before it becomes active. Null when the template fails.
    PoolableObject* Place(float x, float y);
    template <typename T>
    T* Place(float x, float y) {
        return dynamic_cast<T*>(Place(x, y));
    }
    // Deactivates the object and queues it. A second return is ignored (logged), so no two
    // users ever share one object.
    void Return(PoolableObject* obj);

    // Objects waiting in the queue.
    size_t WaitingCount() const { return count_; }

private:
    // A ring buffer: handing out and taking back do not allocate once the pool has grown.
    void Push(eng::Handle<PoolableObject> obj);
    eng::Handle<PoolableObject> Pop();

    std::vector<eng::Handle<PoolableObject>> _pool;
    size_t head_ = 0;
    size_t count_ = 0;
};
