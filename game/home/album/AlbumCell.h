#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One episode of the album list.
class AlbumCell : public eng::Component {
public:
    static constexpr float kLockedAlpha = 0.6f;

    eng::Handle<eng::Button> playButton;
    eng::Handle<eng::Text> number;
    eng::Handle<eng::Text> title;
    eng::Handle<eng::Text> summary;
    // Laid over the cell: clear when unlocked, dark when locked.
    eng::Handle<eng::Image> mask;

    // Unlocked: everything shown and the play button live. Locked: only the number, darkened.
    void SetDisplay(bool d);
};
