/*
 * Keeps one reset function per registered singleton type, so a single call can clear all their
 * cached instances.
 */
#include "foundation/support/SingletonMonoBehaviour.h"

#include <vector>

namespace {

std::vector<void (*)()>& Caches() {
    static std::vector<void (*)()> caches;
    return caches;
}

}  // namespace

void singleton_detail::RegisterCache(void (*forget)()) { Caches().push_back(forget); }

void ForgetSingletonInstances() {
    for (void (*forget)() : Caches()) forget();
}
