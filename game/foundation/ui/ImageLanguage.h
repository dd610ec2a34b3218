#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "render/Sprite.h"
#include "ui/Image.h"

// Shows the English picture of a layout image on a non-Japanese device; acts once, like
// TextLanguage.
class ImageLanguage : public eng::Component {
public:
    // Unset: the image on the same object.
    eng::Handle<eng::Image> image;
    eng::SpritePtr englishSprite;

    void Start() override;
};
