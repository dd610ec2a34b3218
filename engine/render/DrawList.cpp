/*
 * Walks the object tree of a world and turns its live components into a sorted list of draw items.
 * Visit goes depth first and hands each child a copy of the Context, so sorting, alpha, raycast
 * and clip state flow down to descendants but not across to siblings. RoleOf tells what a
 * component contributes, Apply changes the context, and Collect appends items to the shared list.
 * BuildDrawList starts each root with a fresh context and sorts the result by layer, order, group
 * and visit sequence.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "core/Object.h"
#include "core/World.h"
#include "render/Drawable.h"
#include "render/SpriteRenderer.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectMask2D.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"

namespace eng {

namespace {

struct Context {
    bool inCanvas = false;
    int layer = 0;
    int order = 0;
    // The sequence number of the canvas that set the sorting, which keeps its items together among
    // canvases of equal layer and order. Numbers start at 1, so 0 means no canvas has set it.
    uint64_t group = 0;
    float alpha = 1;
    bool raycastable = true;
    bool clipped = false;
    // Has meaning only while `clipped` is true.
    Rect clip;
};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't meet give a zero size, not a negative one: x spans 0 to 10 and 20 to
    // 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Enabled and not destroyed (without copying the life token); the visit only reaches objects
// active in the hierarchy.
bool Live(const Component* c) { return c->isActiveAndEnabled(); }

// What a component type means to drawing, worked out once per type: a frame meets a thousand
// components, and a chain of failed dynamic casts for each was most of the list's cost.
enum Role : uint8_t {
    // Bits, because one component can have several roles. The eight values fill a uint8_t, so
    // another role needs a wider type here and in RoleOf.
    kCanvas = 1,
    kGroup = 2,
    kClips = 4,
    kImage = 8,
    kText = 16,
    kArea = 32,
    kSprite = 64,
    kCustom = 128,
};

uint8_t RoleOf(const Component* c) {
    // Keyed by the type's info object: hashing a type_index hashes the type's name.
    static std::unordered_map<const std::type_info*, uint8_t> roles;
    // typeid on the dereferenced pointer gives the dynamic type, so a derived class gets its own
    // entry.
    const std::type_info* type = &typeid(*c);
    if (auto it = roles.find(type); it != roles.end()) return it->second;
    uint8_t r = 0;
    if (dynamic_cast<const Canvas*>(c)) r |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) r |= kGroup;
    if (dynamic_cast<const ScrollRect*>(c) || dynamic_cast<const RectMask2D*>(c)) r |= kClips;
    // One kind of item each, in this order of precedence.
    if (dynamic_cast<const Image*>(c))
        r |= kImage;
    else if (dynamic_cast<const Text*>(c))
        r |= kText;
    else if (dynamic_cast<const Graphic*>(c))
        r |= kArea;
    else if (dynamic_cast<const SpriteRenderer*>(c))
        r |= kSprite;
    else if (dynamic_cast<const Drawable*>(c))
        r |= kCustom;
    roles.emplace(type, r);
    return r;
}

class Builder {
public:
    std::vector<DrawItem> items;

    // Steps run in a fixed order: context changes, the object's own items, its clip, then the
    // children. `ctx` is taken by value so that each subtree has its own.
    void Visit(Object* o, Context ctx) {
        if (!o->activeSelf() || o->IsDestroyPending()) return;
        // Taken before the children, so a parent sorts ahead of its descendants within the same
        // group.
        uint64_t seq = ++sequence_;
        uint8_t all = 0;
        for (auto& c : o->components())
            if (Live(c.get())) all |= RoleOf(c.get());
        // A separate pass ahead of Collect, so a canvas or group affects items on its own object
        // wherever it stands in the component list.
        if (all & (kCanvas | kGroup))
            for (auto& c : o->components())
                if (Live(c.get())) Apply(c.get(), RoleOf(c.get()), ctx, seq);
        // Fully transparent items stay in the list but stop taking raycasts.
        if (ctx.alpha <= 0) ctx.raycastable = false;
        if (all & (kImage | kText | kArea | kSprite | kCustom))
            for (auto& c : o->components())
                if (Live(c.get())) Collect(o, c.get(), RoleOf(c.get()), ctx, seq);
        // Done after Collect, so a mask clips the children but not the items on its own object.
        // Nested masks narrow the clip further.
        if (all & kClips) {
            Rect box = o->WorldRect();
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, box) : box;
            ctx.clipped = true;
        }
        // Indexes: nothing here changes the tree, but keep it cheap and obvious.
        const auto& children = o->children();
        for (size_t i = 0; i < children.size(); ++i) Visit(children[i].get(), ctx);
    }

private:
    static void Apply(Component* c, uint8_t role, Context& ctx, uint64_t seq) {
        if (role & kCanvas) {
            auto* canvas = static_cast<Canvas*>(c);
            // A nested canvas without overrideSorting keeps the outer canvas's layer, order and
            // group, so its items sort among the outer ones.
            if (!ctx.inCanvas || canvas->overrideSorting) {
                ctx.layer = SortingLayers::Index(canvas->sortingLayer);
                ctx.order = canvas->sortingOrder;
                ctx.group = seq;
            }
            ctx.inCanvas = true;
        } else if (role & kGroup) {
            auto* g = static_cast<CanvasGroup*>(c);
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
            ctx.alpha *= std::clamp(g->alpha, 0.f, 1.f);
            // Only ever switched off, so an inner group can't turn raycasts back on beneath a
            // blocking one.
            if (!g->blocksRaycasts) ctx.raycastable = false;
        }
    }

    void Collect(Object* o, Component* c, uint8_t role, const Context& ctx, uint64_t seq) {
        // Initialized by position, so the arguments must follow the member order of DrawItem. The
        // branches below change the kind and, for some, the sorting.
        DrawItem item{DrawItem::Kind::Image, c,           o,       ctx.layer, ctx.order, ctx.group, seq, ctx.alpha,
                      ctx.raycastable,       ctx.clipped, ctx.clip};
        if (role & kImage) {
            items.push_back(item);
        } else if (role & kText) {
            item.kind = DrawItem::Kind::Text;
            items.push_back(item);
        } else if (role & kArea) {
            item.kind = DrawItem::Kind::Area;
            items.push_back(item);
        } else if (role & kSprite) {
            auto* sr = static_cast<SpriteRenderer*>(c);
            item.kind = DrawItem::Kind::Sprite;
            // A sprite sorts by its own layer and order even beneath a canvas, but keeps the
            // inherited alpha and clip. Its own sequence as group places equal sprites in visit
            // order.
            item.layer = SortingLayers::Index(sr->sortingLayer);
            item.order = sr->sortingOrder;
            item.group = seq;
            items.push_back(item);
        } else if (role & kCustom) {
            auto* d = dynamic_cast<Drawable*>(c);
            item.kind = DrawItem::Kind::Custom;
            // Without a sorting key of its own, the item stays in the surrounding canvas's group.
            if (auto key = d->DrawSorting()) {
                item.layer = SortingLayers::Index(key->layer);
                item.order = key->order;
                item.group = seq;
            }
            items.push_back(item);
        }
    }

    // Runs on across all roots, so sequence numbers are unique per object within one list.
    uint64_t sequence_ = 0;
};

}  // namespace

std::vector<DrawItem> BuildDrawList(World& world) {
    Builder b;
    const auto& roots = world.roots();
    for (size_t i = 0; i < roots.size(); ++i) b.Visit(roots[i].get(), Context{});
    // Stable, because items of one object can share all four keys and must keep their component
    // order. Say canvas A has group 1 and items 2 and 5, and a nested overriding canvas has group
    // 3 and item 4: with equal layer and order the result is 2, 5, 4.
    std::stable_sort(b.items.begin(), b.items.end(), [](const DrawItem& a, const DrawItem& z) {
        if (a.layer != z.layer) return a.layer < z.layer;
        if (a.order != z.order) return a.order < z.order;
        if (a.group != z.group) return a.group < z.group;
        return a.sequence < z.sequence;
    });
    return b.items;
}

}  // namespace eng
