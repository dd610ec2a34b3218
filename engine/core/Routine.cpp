#include "core/Routine.h"

#include "core/Component.h"
#include "core/Log.h"
#include "core/World.h"

namespace eng {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // A child ended: its parent goes on at once, in the same frame.
        if (p.task) p.task->leaf = std::coroutine_handle<promise_type>::from_address(p.continuation.address());
        return p.continuation;
    }
    if (p.task) {
        p.task->finished = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("routine ended by an exception: ") + e.what());
            } catch (...) {
                Log::Error("routine ended by an unknown exception");
            }
        }
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& child = h_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = h_;
    return h_;
}

void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

RoutineTask::~RoutineTask() {
    if (root) root.destroy();
}

void RoutineHandle::Stop() {
    if (auto t = task_.lock(); t && t->world) t->world->StopTask(t);
}

namespace detail {
void SetReady(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> ready) {
    if (auto* t = h.promise().task) t->ready = std::move(ready);
}
double WorldTimeOf(std::coroutine_handle<Routine::promise_type> h) {
    auto* t = h.promise().task;
    return t && t->world ? t->world->time() : 0.0;
}
uint64_t WorldFrameOf(std::coroutine_handle<Routine::promise_type> h) {
    auto* t = h.promise().task;
    return t && t->world ? t->world->frameCount() : 0;
}
}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    uint64_t from = detail::WorldFrameOf(h);
    World* w = h.promise().task ? h.promise().task->world : nullptr;
    detail::SetReady(h, [w, from] { return w && w->frameCount() > from; });
}

void WaitFrames::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    uint64_t due = detail::WorldFrameOf(h) + static_cast<uint64_t>(frames < 1 ? 1 : frames);
    World* w = h.promise().task ? h.promise().task->world : nullptr;
    detail::SetReady(h, [w, due] { return w && w->frameCount() >= due; });
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    uint64_t from = detail::WorldFrameOf(h);
    World* w = h.promise().task ? h.promise().task->world : nullptr;
    // Compare in frames so that 1.3 s is exactly 78 frames, not 77 by a rounding slip.
    double s = seconds;
    detail::SetReady(h, [w, from, s] {
        if (!w) return false;
        uint64_t now = w->frameCount();
        return now > from && static_cast<double>(now - from) * kFrameSeconds >= s - 1e-9;
    });
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    uint64_t from = detail::WorldFrameOf(h);
    World* w = h.promise().task ? h.promise().task->world : nullptr;
    detail::SetReady(h, [w, from, p = std::move(pred)] { return w && w->frameCount() > from && p(); });
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    uint64_t from = detail::WorldFrameOf(h);
    World* w = h.promise().task ? h.promise().task->world : nullptr;
    detail::SetReady(h, [w, from, p = std::move(pred)] { return w && w->frameCount() > from && !p(); });
}

void WaitRoutine::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SetReady(h, [t = target] { return !t.IsRunning(); });
}

}  // namespace eng
