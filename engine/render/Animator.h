#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "render/Sprite.h"

namespace eng {

struct AnimationState {
    int value = 0;
    std::vector<SpritePtr> frames;
    float fps = 12;
    bool loop = true;
};

// States shared by every animator that plays them, usually loaded from a data file.
struct AnimatorController {
    std::string parameter = "State";
    // The first one is the entry state when no state matches the parameter's value.
    std::vector<AnimationState> states;
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// "Animation/anim_block_01" -> assets/Animation/anim_block_01.json:
//   {"parameter": "State", "states": [{"value": 0, "frames": ["Block/b01_0", "Block/b01_1"],
//                                      "fps": 12, "loop": true}]}
// Cached by path. A missing file is normal (most objects have no animation) and returns null
// quietly; a broken one returns null with a log line.
AnimatorControllerPtr LoadAnimatorController(const std::string& path);

// An integer-parameter state machine: the value of `parameter` picks the state whose frames play
// on the object's Image (or, without one, its SpriteRenderer). A value with no state keeps the
// current one; entering a state restarts it from its first frame, shown at once.
class Animator : public Component {
public:
    std::string parameter = "State";
    // Playback rate; 0 holds the current frame.
    float speed = 1;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void AddState(int value, std::vector<SpritePtr> frames, float fps, bool loop);
    // Replaces the states and the parameter name with the controller's.
    void SetController(AnimatorControllerPtr controller);
    AnimatorControllerPtr controller() const { return controller_; }

    // The current state's value (the parameter's value when there are no states).
    int state() const;
    int frameIndex() const { return frame_; }
    // A state that does not loop has shown its last frame for its full time.
    bool IsStateFinished() const;

    void Awake() override;
    void Update() override;

private:
    const AnimationState* Current() const;
    const AnimationState* Find(int value) const;
    void Enter(const AnimationState* s);
    void Show();

    std::vector<AnimationState> own_;
    AnimatorControllerPtr controller_;
    std::map<std::string, int> values_;
    int current_ = -1;
    int frame_ = 0;
    // Frames since the state was entered, scaled by speed.
    double ticks_ = 0;
};

}  // namespace eng
