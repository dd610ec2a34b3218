#pragma once
#include <functional>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "render/Sprite.h"
#include "ui/Image.h"

class BlockBase;
class PuzzleMain;
class PuzzleSceneUI;

// A flying copy of a block that counted for a goal without leaving the board (or left it from
// the bottom row): it rises, grows, waits and flies to the goal bar, then removes itself.
// Positions are its parent's (the screen's front layer), canvas units with y down.
class Launch : public eng::Component {
public:
    static constexpr float kStartScale = 0.7f;
    // The rise: 4 units up and 3 % larger a frame, for 0.2 s.
    static constexpr float kRiseStep = 4;
    static constexpr float kRiseGrowth = 1.03f;
    static constexpr double kRiseSeconds = 0.2;
    // Then 5 % a frame up to 1.2, and a 0.4 s pause at that size.
    static constexpr float kGrowth = 1.05f;
    static constexpr float kFullScale = 1.2f;
    static constexpr double kHoldSeconds = 0.4;
    // The flight: 20 equal steps.
    static constexpr float kFlyStep = 0.05f;
    // The copy starts this far below the block (canvas y down).
    static constexpr float kStartBelow = 100;

    eng::Handle<eng::Image> image;
    // What the copy flies to: the goal's icon, else the goal bar. Read when the flight starts,
    // so a goal bar that moved meanwhile is still met; `target` when the object is gone.
    eng::Handle<eng::Object> targetObject;
    eng::Vec2 target;

    // Shows the sprite (none is allowed: the copy then has no picture) and starts the flight.
    void SetSprite(eng::SpritePtr spr);
    eng::Routine VaseLaunch();

    // A canvas point in `parent`'s coordinates (rotation ignored).
    static eng::Vec2 ToLocal(const eng::Object* parent, eng::Vec2 canvas);
};

// Where a copy of a block of this id flies (the goal's icon), or null for the goal bar.
using GoalIconFinder = std::function<eng::Object*(int blockID)>;

// Shows the board's launches: the wobble on the block, then a copy under the HUD's front
// layer flying to the goal (by default the goal bar's icon for the block's id, else the bar).
// Without a HUD nothing flies (headless boards).
void InstallLaunch(PuzzleMain& main, PuzzleSceneUI* ui, GoalIconFinder goalIcon = {});
// Registers "Puzzle/FlyingBlock", the copy's template.
void RegisterLaunchTemplate();
