#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Component;
class World;
struct RoutineTask;

// A routine: a coroutine owned by a component, resumed once a frame by its world.
// `co_await` a wait (NextFrame, WaitSeconds, WaitUntil, WaitWhile) or another Routine (a child,
// run at once and awaited to its end). Start one with Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(h_); }
    handle_type Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume();

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

// The running state of one started routine: its outermost coroutine, the innermost one now
// suspended, and what lets it go on: the frame it waits for, then a condition (when set).
struct RoutineTask {
    Routine::handle_type root;
    Routine::handle_type leaf;
    uint64_t dueFrame = 0;
    std::function<bool()> ready;
    uint64_t order = 0;
    Component* owner = nullptr;
    World* world = nullptr;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    ~RoutineTask();
};

// Refers to a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const {
        auto t = task_.lock();
        return t && !t->finished && !t->stopped;
    }
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    void Reset() { task_.reset(); }
    std::weak_ptr<RoutineTask> Task() const { return task_; }

private:
    std::weak_ptr<RoutineTask> task_;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
void SetReady(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> ready);
// Resumes `frames` frames from now (at least one), once `ready` (when set) holds.
void SetDue(std::coroutine_handle<Routine::promise_type> h, uint64_t frames, std::function<bool()> ready = {});
double WorldTimeOf(std::coroutine_handle<Routine::promise_type> h);
uint64_t WorldFrameOf(std::coroutine_handle<Routine::promise_type> h);
}  // namespace detail

// Resumes in the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

// Resumes in the first frame at which `seconds` of game time have passed.
struct WaitSeconds : detail::WaitBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

// Resumes after `frames` frames (1 is the next frame).
struct WaitFrames : detail::WaitBase {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

// Checked first in the next frame, then every frame.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

struct WaitWhile : detail::WaitBase {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

// Waits until a routine started elsewhere has ended (at once when it already has).
struct WaitRoutine {
    RoutineHandle target;
    explicit WaitRoutine(RoutineHandle t) : target(std::move(t)) {}
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

}  // namespace eng
