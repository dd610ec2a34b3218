#pragma once
#include <memory>

namespace eng {

// Shared liveness flag of an object or component; handles keep it, not the target.
struct LifeToken {
    bool alive = true;
};

// A weak reference that reads as null once its target has been destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<LifeToken> token) : target_(target), token_(std::move(token)) {}
    template <typename U>
    Handle(const Handle<U>& other) : target_(other.target_), token_(other.token_) {}

    T* Get() const { return token_ && token_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

private:
    template <typename U>
    friend class Handle;
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
