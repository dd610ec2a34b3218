#pragma once
#include <memory>
#include <optional>

#include "core/Routine.h"
#include "gamebackend/Client.h"

// A result record on its way: the client library's callback fills it and the routine waits for
// it. Shared, because the library may still deliver after the waiting routine has gone (a
// shut-down delivers everything queued).
template <class T>
using PendingRecord = std::shared_ptr<std::optional<gamebackend::Result<T>>>;

template <class T>
PendingRecord<T> NewPendingRecord() {
    return std::make_shared<std::optional<gamebackend::Result<T>>>();
}

template <class T>
gamebackend::Callback<T> FillOnArrival(PendingRecord<T> pending) {
    return [pending](const gamebackend::Result<T>& record) { *pending = record; };
}

// Resumes in the frame whose tick of the client delivered the record. Made by a function: g++ 12
// destroys a closure that captures by value twice when it is a temporary of a co_await
// expression, so such closures never appear in one.
template <class T>
eng::WaitUntil Arrival(PendingRecord<T> pending) {
    return eng::WaitUntil([pending] { return pending->has_value(); });
}
