/*
 * Shows the title card by stepping its group's alpha up and down once a frame, with a timed hold
 * between.
 */
#include "story/stage/ADVTitle.h"

#include "core/Object.h"

void ADVTitle::Set(const std::string& str) {
    if (eng::Text* t = text.Get()) t->text = str;
    StartRoutine(TitleDisplay());
}

eng::Routine ADVTitle::TitleDisplay() {
    eng::Handle<eng::CanvasGroup> group = canvasGroup;
    if (!group) co_return;
    group->alpha = 0;
    group->gameObject().SetActive(true);
    while (group && group->alpha < 1) {
        group->alpha += kFadeInStep;
        co_await eng::NextFrame();
    }
    co_await eng::WaitSeconds(kHoldSeconds);
    while (group && group->alpha > 0) {
        group->alpha -= kFadeOutStep;
        co_await eng::NextFrame();
    }
    if (!group) co_return;
    // The steps can carry alpha below 0, so it is set to exactly 0 before the card is hidden.
    group->alpha = 0;
    group->gameObject().SetActive(false);
}
