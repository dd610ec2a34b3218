#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

// A list of listeners called in the order they were added. Invoke calls a snapshot, so a
// listener added (or a RemoveAllListeners) during Invoke takes effect from the next Invoke on.
template <typename... A>
class Event {
public:
    using Listener = std::function<void(A...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(A... args) {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) l(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
