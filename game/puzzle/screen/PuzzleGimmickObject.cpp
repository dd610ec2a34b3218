/*
 * Plays one gimmick from its sound to its own removal. Init starts WaitGimmickEffect, which runs
 * ApplyGimmick first, then waits or walks the pages, and destroys the object at the end. A
 * tutorial raises the puzzle's shared inputHold count once and lowers it once, after the last page
 * or from OnDestroy, and holding_ keeps the two in balance.
 */
#include "puzzle/screen/PuzzleGimmickObject.h"

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "input/Input.h"
#include "platform/Device.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"

void PuzzleGimmickObject::Init() {
    PuzzleEffectController::PlaySE(fileNameSE);
    StartRoutine(WaitGimmickEffect());
}

eng::Routine PuzzleGimmickObject::ApplyGimmick() {
    if (gimmickType == GimmickObjectType::Tutorial) {
        Hold();
    } else if (gimmickType == GimmickObjectType::Effect) {
        if (UserData::DataBank && UserData::DataBank->isVibration) eng::CurrentDevice().Vibrate(kVibrationMs);
    }
    co_await eng::NextFrame();
}

eng::Routine PuzzleGimmickObject::WaitGimmickEffect() {
    co_await ApplyGimmick();
    switch (gimmickType) {
        case GimmickObjectType::Effect: co_await eng::WaitSeconds(waitTime); break;
        case GimmickObjectType::Tutorial:
            while (!pageList.empty()) {
                eng::Handle<eng::Object> page = pageList.front();
                if (eng::Object* p = page.Get()) p->SetActive(true);
                // Touches count only after this wait, so a page stays up for at least waitTime,
                // 1.5 seconds by default. The page may be destroyed meanwhile, hence the second
                // Get below.
                co_await eng::WaitSeconds(waitTime);
                co_await eng::WaitUntil([] { return eng::Input::GetPointer(); });
                if (eng::Object* p = page.Get()) p->SetActive(false);
                pageList.erase(pageList.begin());
            }
            // Clears holding_ before the object is destroyed, so the Release(0) in OnDestroy finds
            // nothing to do and the delay is kept.
            Release(kReleaseDelay);
            break;
    }
    world().Destroy(&gameObject());
}

void PuzzleGimmickObject::Hold() {
    if (holding_) return;
    PuzzleMain* main = PuzzleMain::Instance();
    // Without a puzzle holding_ stays false, so a later Release does not lower a count that was
    // never raised.
    if (!main) return;
    puzzle_ = eng::HandleOf(main);
    ++main->inputHold;
    holding_ = true;
}

void PuzzleGimmickObject::Release(double seconds) {
    if (!holding_) return;
    holding_ = false;
    eng::Handle<PuzzleMain> puzzle = puzzle_;
    auto letGo = [puzzle] {
        if (PuzzleMain* m = puzzle.Get(); m && m->inputHold > 0) --m->inputHold;
    };
    if (seconds <= 0) {
        letGo();
        return;
    }
    // Not tied to this object: it is gone by then.
    if (PuzzleMain* m = puzzle_.Get()) m->world().CallLater(seconds, letGo, m->Token());
}

void PuzzleGimmickObject::OnDestroy() {
    // Removed before its last page (a screen change, a replay): the puzzle is not left held.
    Release(0);
}
