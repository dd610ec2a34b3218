#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"

class PuzzleMain;

enum class GimmickObjectType : int { Effect = 0, Tutorial = 1 };

// One played gimmick: an effect (a sound, a vibration, a short show that removes itself) or a
// tutorial (pages the player touches through while the puzzle's input is held).
class PuzzleGimmickObject : public eng::Component {
public:
    static constexpr const char* kDefaultSE = "gimmick_glassbreak";
    // A tutorial lets go of the input this long after its last page.
    static constexpr double kReleaseDelay = 0.6;
    static constexpr int kVibrationMs = 400;

    GimmickObjectType gimmickType = GimmickObjectType::Effect;
    std::string fileNameSE = kDefaultSE;
    float waitTime = 1.5f;
    // The tutorial pages, in order; hidden until their turn.
    std::vector<eng::Handle<eng::Object>> pageList;

    // Plays the sound and starts WaitGimmickEffect.
    virtual void Init();
    // Tutorial: holds the input; Effect: vibrates when the player allows it. Then one frame.
    virtual eng::Routine ApplyGimmick();
    virtual eng::Routine WaitGimmickEffect();

    bool IsHoldingInput() const { return holding_; }
    void OnDestroy() override;

private:
    void Hold();
    // Lets go after `seconds` (0: at once); a puzzle gone meanwhile is not touched.
    void Release(double seconds);
    eng::Handle<PuzzleMain> puzzle_;
    bool holding_ = false;
};
