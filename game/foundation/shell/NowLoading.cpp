/*
 * Animates a loading label with a routine that runs from OnEnable to OnDisable.
 */
#include "foundation/shell/NowLoading.h"

void NowLoading::OnEnable() {
    if (auto* t = nowLoadingText.Get()) t->text = nowLoadingStr;
    // Ends an earlier run first, so that two loops never advance count together.
    StopRoutine(animation_);
    animation_ = StartRoutine(Animate());
}

void NowLoading::OnDisable() { StopRoutine(animation_); }

eng::Routine NowLoading::Animate() {
    co_await eng::WaitSeconds(kDotSeconds);
    for (;;) {
        ++count;
        Show();
        co_await eng::WaitSeconds(kDotSeconds);
    }
}

void NowLoading::Show() {
    auto* t = nowLoadingText.Get();
    if (!t) return;
    std::string s = nowLoadingStr;
    // Count 4 gives no dots, and 5 gives 5 % 4 = 1.
    for (int i = 0; i < count % COUNT_MAX; ++i) s += periodStr;
    t->text = s;
}
