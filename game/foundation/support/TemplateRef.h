#pragma once
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Object.h"
#include "core/World.h"

// What a component makes copies from: a registered template by name, or a builder of its own
// (tests, and code that wires a small object in place).
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name) : name_(std::move(name)) {}
    TemplateRef(const char* name) : name_(name ? name : "") {}
    template <typename F>
    requires(!std::convertible_to<F, std::string> && std::is_invocable_r_v<eng::Object*, F&, eng::World&, eng::Object*>)
        TemplateRef(F builder)
        : builder_(std::move(builder)) {}

    bool IsSet() const { return builder_ || !name_.empty(); }
    // For logs: the template's name, or "(builder)".
    std::string Describe() const { return builder_ ? "(builder)" : name_; }

    // Null (logged by the world for an unknown name) when nothing could be built.
    eng::Object* Build(eng::World& world, eng::Object* parent) const {
        if (builder_) return builder_(world, parent);
        if (name_.empty()) return nullptr;
        return world.Instantiate(name_, parent);
    }

private:
    std::string name_;
    eng::TemplateBuilder builder_;
};
