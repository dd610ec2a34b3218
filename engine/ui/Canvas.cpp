/*
 * Finds a sorting layer's back-to-front index by name and decides whether canvas groups let an
 * object take input.
 */
#include "ui/Canvas.h"

#include "core/Object.h"
#include "ui/CanvasGroup.h"

namespace eng {

const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names{"Default", "PuzzleGridBackground", "Puzzle", "UI", "Overlay"};
    return names;
}

int SortingLayers::Index(const std::string& name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;
}

bool CanvasGroup::AllowsInteraction(const Object& o) {
    // Climbs from the object itself to its root; one non-interactable group on the way is enough
    // to block, but disabled or no longer alive groups don't count.
    for (const Object* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->enabled() && g->Token()->alive && !g->interactable)
                return false;
    return true;
}

}  // namespace eng
