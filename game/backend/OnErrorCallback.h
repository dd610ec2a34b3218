#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "gamebackend/Result.h"

// The error channel handed to a stamp-sheet run: every listener runs when an error is raised.
class OnErrorCallback {
public:
    using Listener = std::function<void(const gamebackend::Error&)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Invoke(const gamebackend::Error& e) const {
        for (const Listener& listener : listeners_)
            if (listener) listener(e);
    }

private:
    std::vector<Listener> listeners_;
};
