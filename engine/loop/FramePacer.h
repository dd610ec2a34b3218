#pragma once
#include <chrono>

#include "core/Time.h"

namespace eng {

// Holds a window to the game's fixed frame rate. Told when each frame was presented, it answers
// until when to sleep, so the loop never spins on the clock. Vertical sync paces by itself when
// the display runs at the game's rate; on a faster display, or without it, the pacer sleeps.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));

    void SetVsyncPaces(bool on) { vsyncPaces_ = on; }
    bool vsyncPaces() const { return vsyncPaces_; }

    // After a frame ends at `now`, presented or (an unchanged picture) not: the time to sleep
    // until (`now` itself when there is no wait).
    Clock::time_point Presented(Clock::time_point now, bool presented = true) {
        Clock::duration elapsed = now - last_;
        // The first frame, or one after a long stall (a dragged window): no catching up.
        if (last_ == Clock::time_point{} || elapsed > 4 * kFrame) return last_ = now;
        // A present that came back within half a frame did not wait (a hidden window, a driver
        // that ignores the request): then sleeping paces, as it does for a frame not presented.
        if (presented && vsyncPaces_ && elapsed >= kFrame / 2) return last_ = now;
        Clock::time_point due = last_ + kFrame;
        // From the due time, not the wake-up, so that late wake-ups do not add up.
        return last_ = now < due ? due : now;
    }

private:
    bool vsyncPaces_ = false;
    Clock::time_point last_{};
};

}  // namespace eng
