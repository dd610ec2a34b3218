/*
 * Builds a JSON snapshot of the world's objects by recursing from each root; an object pending
 * destruction is left out with everything below it, an inactive one is kept.
 */
#include <cmath>

#include "core/Object.h"
#include "loop/Engine.h"
#include "ui/Text.h"

namespace eng {

namespace {

// One decimal keeps dumps stable across float noise and still tappable.
double Round(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

nlohmann::ordered_json DumpObject(const Object& o) {
    nlohmann::ordered_json j;
    j["name"] = o.name();
    j["active"] = o.activeInHierarchy();
    auto comps = nlohmann::ordered_json::array();
    const Text* text = nullptr;
    for (auto& c : o.components()) {
        // Dead components are passed over before the cast, so the text comes from the first live
        // Text.
        if (!c->Token()->alive) continue;
        comps.push_back(c->TypeName());
        if (!text) text = dynamic_cast<const Text*>(c.get());
    }
    j["components"] = std::move(comps);
    if (text) j["text"] = text->text;
    Vec2 p = o.WorldPosition();
    // Rounded as double: a float 12.3 would widen to 12.300000190734863 in the output.
    j["pos"] = {Round(p.x), Round(p.y)};
    auto kids = nlohmann::ordered_json::array();
    for (auto& ch : o.children())
        if (!ch->IsDestroyPending()) kids.push_back(DumpObject(*ch));
    j["children"] = std::move(kids);
    return j;
}

}  // namespace

nlohmann::ordered_json DumpObjects(World& world) {
    auto out = nlohmann::ordered_json::array();
    for (auto& root : world.roots())
        if (!root->IsDestroyPending()) out.push_back(DumpObject(*root));
    return out;
}

}  // namespace eng
