#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"
#include "home/album/AlbumDataBank.h"

// Builds the album's cells, one per row of the album table, under the list's content.
class AlbumController : public eng::Component {
public:
    // Made into an AlbumCell for each row.
    TemplateRef cell = "AlbumCell";
    eng::Handle<eng::Object> root;

    // The cells in table order, each locked or not as the player's progress says; a frame after.
    eng::Routine Initialize();

    // Every episode once an ending has been seen; else those whose level the clears have reached.
    static bool IsUnlocked(const AlbumData& row);
};
