/*
 * Sizes and positions the active children of a box, either in a line or in a grid. Positions are
 * child centres measured from the box centre, with y growing downward, so layouts start at minus
 * half the box. A linear rebuild sizes the children, then fits the box, then places them, because
 * each step uses the previous one's result.
 */
#include "ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Object.h"

namespace eng {

namespace {

std::vector<Object*> LaidOutChildren(const Object& o) {
    std::vector<Object*> out;
    for (auto& ch : o.children())
        if (ch->activeSelf() && !ch->IsDestroyPending()) out.push_back(ch.get());
    return out;
}

// Gives a child's scale as a positive factor; a scale near zero counts as 1, so the divisions by
// it stay finite.
float Abs(float v) { return std::fabs(v) > 1e-6f ? std::fabs(v) : 1.f; }

// Where a child of extent `size` goes on the cross axis of a box [-half, half] with padding.
float Cross(LayoutAlign a, float half, float padStart, float padEnd, float size) {
    switch (a) {
        case LayoutAlign::Start: return -half + padStart + size / 2;
        case LayoutAlign::End: return half - padEnd - size / 2;
        case LayoutAlign::Center: break;
    }
    // Centre of the padded span: padding 10 at the start and 4 at the end shifts the child by 3.
    return (padStart - padEnd) / 2;
}

}  // namespace

void LinearLayoutGroup::Rebuild() {
    Object& self = gameObject();
    auto kids = LaidOutChildren(self);
    Vec2& box = self.transform.size;
    size_t n = kids.size();
    float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0;
    float innerW = box.x - paddingLeft - paddingRight;
    float innerH = box.y - paddingTop - paddingBottom;

    for (Object* k : kids) {
        Transform& t = k->transform;
        Vec2 sc{Abs(t.scale.x), Abs(t.scale.y)};
        if (vertical_) {
            if (controlChildWidth) t.size.x = std::max(0.f, innerW) / sc.x;
            // Dividing by scale makes the drawn size fit: inner height 320 with three children and
            // spacing 10 gives 100 each, so a child scaled by 2 gets size 50.
            if (controlChildHeight && n > 0) t.size.y = std::max(0.f, (innerH - gaps) / n) / sc.y;
        } else {
            if (controlChildWidth && n > 0) t.size.x = std::max(0.f, (innerW - gaps) / n) / sc.x;
            if (controlChildHeight) t.size.y = std::max(0.f, innerH) / sc.y;
        }
    }
    // Summed after the sizes are set, so controlled children count with their new extent.
    float total = gaps;
    for (Object* k : kids)
        total += vertical_ ? k->transform.size.y * Abs(k->transform.scale.y)
                           : k->transform.size.x * Abs(k->transform.scale.x);
    if (fitContentSize) {
        if (vertical_)
            box.y = total + paddingTop + paddingBottom;
        else
            box.x = total + paddingLeft + paddingRight;
    }

    // Read after fitting, since box refers to the live size and the starting edge moves with it.
    float cursor = vertical_ ? -box.y / 2 + paddingTop : -box.x / 2 + paddingLeft;
    for (Object* k : kids) {
        Transform& t = k->transform;
        float w = t.size.x * Abs(t.scale.x), h = t.size.y * Abs(t.scale.y);
        if (vertical_) {
            t.position = {Cross(childAlignment, box.x / 2, paddingLeft, paddingRight, w), cursor + h / 2};
            cursor += h + spacing;
        } else {
            t.position = {cursor + w / 2, Cross(childAlignment, box.y / 2, paddingTop, paddingBottom, h)};
            cursor += w + spacing;
        }
    }
}

void GridLayoutGroup::Rebuild() {
    Object& self = gameObject();
    auto kids = LaidOutChildren(self);
    int cols = std::max(1, columns);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns make 3 rows.
    int rows = static_cast<int>((kids.size() + cols - 1) / cols);
    Vec2& box = self.transform.size;
    // The max keeps an empty grid from subtracting a gap; its height is then just paddingTop.
    if (fitContentSize) box.y = paddingTop + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float left = -blockW / 2 + paddingLeft;
    float top = -box.y / 2 + paddingTop;
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1, row 1.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        Transform& t = kids[i]->transform;
        t.size = {cellSize.x / Abs(t.scale.x), cellSize.y / Abs(t.scale.y)};
        t.position = {left + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                      top + row * (cellSize.y + spacing.y) + cellSize.y / 2};
    }
}

}  // namespace eng
