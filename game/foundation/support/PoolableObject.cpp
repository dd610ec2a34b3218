#include "foundation/support/PoolableObject.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/ObjectPool.h"

void PoolableObject::ReturnToPool() {
    if (ObjectPool* pool = Pool.Get()) {
        pool->Return(this);
        return;
    }
    // Nobody can hand it out again: destroy it rather than leave it lying around.
    Loggeer::ErrorLog("\"" + gameObject().name() + "\" has no pool to return to; destroyed");
    world().Destroy(&gameObject());
}

void PoolableObject::Destroy(eng::Object* /*obj*/) { ReturnToPool(); }
