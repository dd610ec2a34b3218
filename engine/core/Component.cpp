/*
 * Delivers the enable and disable callbacks when a component is switched, passes its routines to
 * the world, and derives its readable type name.
 */
#include "core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/Object.h"
#include "core/World.h"

namespace eng {

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (object_) object_->world().Relist(this);
    // With no active object only the flag and the world's lists change; no callback runs from
    // here.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Checked again because Awake may itself have switched the component off, or off and on,
        // in which case OnEnable was already sent.
        if (!enableSent_ && enabled_) {
            enableSent_ = true;
            OnEnable();
        }
    } else if (enableSent_) {
        // Cleared before the call, so a nested SetEnabled inside OnDisable cannot send it twice.
        enableSent_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartTask(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle.Reset();
}

void Component::StopAllRoutines() { world().StopTasksOf(this); }

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled text is allocated with malloc, hence the free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the mangled name on failure. "eng::AudioSource" is cut to "AudioSource", while
    // template names stay whole because the last "::" may lie inside an argument.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The dump shows plain type names, without namespaces.
    if (auto pos = name.rfind("::"); pos != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(pos + 2);
    return name;
}

}  // namespace eng
