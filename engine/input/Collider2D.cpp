/*
 * Finds the box colliders under a point, with nothing cached between calls. A cast walks the
 * object tree from the world's roots, numbers the enabled boxes as it meets them, keeps those
 * whose world box holds the point and sorts them topmost first. Raycast is the same search cut
 * down to its front entry.
 */
#include "input/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "core/Object.h"
#include "core/World.h"

namespace eng {
namespace {

struct Candidate {
    BoxCollider2D* collider;
    uint64_t sequence;
};

// Parents before children, siblings in order: the order things are drawn in.
void Collect(Object& o, Vec2 point, uint64_t& sequence, std::vector<Candidate>& out) {
    // Returning here drops the whole subtree, so children of an inactive or dying object are never
    // tested.
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    for (auto& c : o.components()) {
        auto* box = dynamic_cast<BoxCollider2D*>(c.get());
        if (!box || !box->isActiveAndEnabled()) continue;
        ++sequence;
        if (box->OverlapPoint(point)) out.push_back({box, sequence});
    }
    for (auto& child : o.children()) Collect(*child, point, sequence, out);
}

}  // namespace

Rect BoxCollider2D::WorldBox() const {
    const Object& o = gameObject();
    Vec2 s = o.WorldScale();
    // One non-zero axis is enough to override the transform: a size of (50, 0) gives a box of zero
    // height.
    Vec2 local = size.x != 0 || size.y != 0 ? size : o.transform.size;
    Vec2 c = o.WorldPosition() + offset * s;
    // Mirrored objects have negative scale; a width of 10 at scale -2 must still come out as 20.
    float w = local.x * std::fabs(s.x), h = local.y * std::fabs(s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

bool BoxCollider2D::OverlapPoint(Vec2 point) const { return WorldBox().Contains(point); }

std::vector<RaycastHit2D> Physics2D::RaycastAll(World& world, Vec2 point) {
    std::vector<Candidate> found;
    uint64_t sequence = 0;
    for (auto& root : world.roots()) Collect(*root, point, sequence, found);
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.collider->sortKey != b.collider->sortKey) return a.collider->sortKey > b.collider->sortKey;
        return a.sequence > b.sequence;
    });
    std::vector<RaycastHit2D> hits;
    hits.reserve(found.size());
    for (auto& f : found) hits.push_back({f.collider, point});
    return hits;
}

std::optional<RaycastHit2D> Physics2D::Raycast(World& world, Vec2 point) {
    auto hits = RaycastAll(world, point);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace eng
