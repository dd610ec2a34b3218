#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"

// A picture on the story stage: its sprite drawer with a tint and a sorting order. Fades and
// shakes are routines; whoever starts them decides which object they belong to.
class ADVObject : public eng::Component {
public:
    eng::Handle<eng::SpriteRenderer> spriteRenderer;

    // Adds 1 to the alpha (true) or takes 1 off (false). The sum is kept as it comes out, so two
    // shows leave 2 and one hide after them still 1; drawing clamps it.
    virtual void SetDisplay(bool display);
    virtual void SetColor(eng::Color color);
    virtual void SetSorting(int num);
    // Always from alpha 0 to 1 (in) or 1 to 0 (out) in the present red, green and blue, one step a
    // frame from the first; a time of 0 or less ends in the first frame.
    virtual eng::Routine Fade(bool fade, float time);
    // Out 30 x force to the right, to the left, and back, in three legs of a few frames each.
    virtual eng::Routine Shake(float force, float time);

    eng::Color Tint() const;

    // "CharaImage/hero" and the like: the picture, or none (quietly) when there is no such file.
    static eng::SpritePtr LoadPicture(const std::string& folder, const std::string& name);

protected:
    // The shared fade: colours from `from`'s red, green and blue, written through `write`.
    eng::Routine FadeTint(bool fade, float time, eng::Color from, std::function<void(eng::Color)> write);
};

// One character slot: a body picture (the inherited drawer) with a face picture on it.
class ADVCharacter : public ADVObject {
public:
    static constexpr const char* kFolder = "CharaImage/";
    // Frames of a move, whatever the frame time.
    static constexpr int kMoveFrames = 30;

    eng::Handle<eng::SpriteRenderer> faceSpriteRenderer;
    // Stage positions by index: 0 centre, 1 left, 2 right.
    std::array<eng::Vec2, 3> vectors{{{0, 0}, {-300, 0}, {300, 0}}};
    std::string charaName;

    // Stops the routines on this character, removes both pictures, white at alpha 0, order 0.
    void Init();
    // Init, then the body picture `name` at position `pos` (still invisible).
    void Set(const std::string& name, int pos);
    void SetImage(const std::string& name);
    // The face picture and its offset on the body; the face draws in front of it.
    void SetFaceImage(const std::string& name, float x, float y);
    void SetPos(int pos);
    // A glide to a stage position over 30 frames.
    eng::Routine MovePos(int pos);

    void SetDisplay(bool display) override;
    void SetColor(eng::Color color) override;
    void SetSorting(int num) override;
    // Body and face take the same colour, built from the body's tint.
    eng::Routine Fade(bool fade, float time) override;
};

class ADVBackGround : public ADVObject {
public:
    static constexpr const char* kFolder = "Background/";
    void SetBG(const std::string& file);
};
