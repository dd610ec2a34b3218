/*
 * Links coroutines to the world's scheduler. A started routine has one RoutineTask, shared by the
 * children it awaits; control passes straight from parent to child and back, and task->leaf
 * follows the innermost coroutine, which is what the world resumes. Each wait type only records in
 * that task a due frame, a condition or both, and World::RunRoutines tests them.
 */
#include "core/Routine.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        // Only an outermost routine logs its exception; a child's stays in its promise and is
        // thrown again in the parent by Routine::await_resume, where it can be caught.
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
void SetDue(std::coroutine_handle<Routine::promise_type> h, uint64_t frames, std::function<bool()> ready) {
    auto* t = h.promise().task;
    if (!t) return;
    // A task without a world never resumes.
    t->dueFrame =
        t->world ? t->world->frameCount() + std::max<uint64_t>(frames, 1) : std::numeric_limits<uint64_t>::max();
    t->ready = std::move(ready);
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

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) { detail::SetDue(h, 1); }

void WaitFrames::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SetDue(h, static_cast<uint64_t>(frames < 1 ? 1 : frames));
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // Count in frames so that 1.3 s is exactly 78 frames, not 77 by a rounding slip: the first
    // n with n * step >= seconds, the same product the clock makes.
    constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max() / 2;
    // The nanosecond taken off absorbs rounding in seconds: 0.05 s gives 2.99999994 frames,
    // rounded up to 3, and 1.31 s gives 78.6, so 79. Zero and negative waits stay at one frame.
    double need = seconds - 1e-9;
    uint64_t n = 1;
    if (std::isnan(need) || need > static_cast<double>(kNever) * kFrameSeconds) {
        // kNever is half the range so that SetDue can add the current frame without wrapping
        // round; NaN and huge waits end up here.
        n = kNever;
    } else if (need > kFrameSeconds) {
        n = static_cast<uint64_t>(std::ceil(need / kFrameSeconds));
        while (n > 1 && static_cast<double>(n - 1) * kFrameSeconds >= need) --n;
        while (static_cast<double>(n) * kFrameSeconds < need) ++n;
    }
    detail::SetDue(h, n);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) { detail::SetDue(h, 1, std::move(pred)); }

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SetDue(h, 1, [p = std::move(pred)] { return !p(); });
}

void WaitRoutine::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // No due frame is set, so the target is checked when the scheduler next reaches this task,
    // which may still be in the same frame if the routine was started from Update.
    detail::SetReady(h, [t = target] { return !t.IsRunning(); });
}

}  // namespace eng
