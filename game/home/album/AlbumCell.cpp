/*
 * Switches one album cell between its locked and unlocked look; each part is checked by itself, so
 * a cell lacking one still updates the others.
 */
#include "home/album/AlbumCell.h"

#include "core/Object.h"

void AlbumCell::SetDisplay(bool d) {
    if (eng::Button* b = playButton.Get()) {
        b->interactable = d;
        b->gameObject().SetActive(d);
    }
    if (eng::Text* t = title.Get()) t->gameObject().SetActive(d);
    if (eng::Text* t = summary.Get()) t->gameObject().SetActive(d);
    if (eng::Image* m = mask.Get()) m->color = d ? eng::Color::Clear() : eng::Color{0, 0, 0, kLockedAlpha};
}
