#include "render/DrawList.h"

#include <algorithm>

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
    uint64_t group = 0;
    float alpha = 1;
    bool raycastable = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Live(const Component* c) { return c->enabled() && c->Token()->alive; }

bool ClipsChildren(Object* o) {
    auto* scroll = o->GetComponent<ScrollRect>();
    auto* mask = o->GetComponent<RectMask2D>();
    return (scroll && Live(scroll)) || (mask && Live(mask));
}

class Builder {
public:
    std::vector<DrawItem> items;

    void Visit(Object* o, Context ctx) {
        if (!o->activeSelf() || o->IsDestroyPending()) return;
        uint64_t seq = ++sequence_;
        Apply(o, ctx, seq);
        for (auto& c : o->components())
            if (Live(c.get())) Collect(o, c.get(), ctx, seq);
        if (ClipsChildren(o)) {
            Rect box = o->WorldRect();
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, box) : box;
            ctx.clipped = true;
        }
        // Indexes: nothing here changes the tree, but keep it cheap and obvious.
        const auto& children = o->children();
        for (size_t i = 0; i < children.size(); ++i) Visit(children[i].get(), ctx);
    }

private:
    void Apply(Object* o, Context& ctx, uint64_t seq) {
        for (auto& c : o->components()) {
            if (!Live(c.get())) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                if (!ctx.inCanvas || canvas->overrideSorting) {
                    ctx.layer = SortingLayers::Index(canvas->sortingLayer);
                    ctx.order = canvas->sortingOrder;
                    ctx.group = seq;
                }
                ctx.inCanvas = true;
            } else if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
                ctx.alpha *= std::clamp(g->alpha, 0.f, 1.f);
                if (!g->blocksRaycasts) ctx.raycastable = false;
            }
        }
        if (ctx.alpha <= 0) ctx.raycastable = false;
    }

    void Collect(Object* o, Component* c, const Context& ctx, uint64_t seq) {
        DrawItem item{DrawItem::Kind::Image, c,           o,       ctx.layer, ctx.order, ctx.group, seq, ctx.alpha,
                      ctx.raycastable,       ctx.clipped, ctx.clip};
        if (dynamic_cast<Image*>(c)) {
            items.push_back(item);
        } else if (dynamic_cast<Text*>(c)) {
            item.kind = DrawItem::Kind::Text;
            items.push_back(item);
        } else if (dynamic_cast<Graphic*>(c)) {
            item.kind = DrawItem::Kind::Area;
            items.push_back(item);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            item.kind = DrawItem::Kind::Sprite;
            item.layer = SortingLayers::Index(sr->sortingLayer);
            item.order = sr->sortingOrder;
            item.group = seq;
            items.push_back(item);
        } else if (auto* d = dynamic_cast<Drawable*>(c)) {
            item.kind = DrawItem::Kind::Custom;
            if (auto key = d->DrawSorting()) {
                item.layer = SortingLayers::Index(key->layer);
                item.order = key->order;
                item.group = seq;
            }
            items.push_back(item);
        }
    }

    uint64_t sequence_ = 0;
};

}  // namespace

std::vector<DrawItem> BuildDrawList(World& world) {
    Builder b;
    const auto& roots = world.roots();
    for (size_t i = 0; i < roots.size(); ++i) b.Visit(roots[i].get(), Context{});
    std::stable_sort(b.items.begin(), b.items.end(), [](const DrawItem& a, const DrawItem& z) {
        if (a.layer != z.layer) return a.layer < z.layer;
        if (a.order != z.order) return a.order < z.order;
        if (a.group != z.group) return a.group < z.group;
        return a.sequence < z.sequence;
    });
    return b.items;
}

}  // namespace eng
