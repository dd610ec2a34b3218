#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// Cross-axis placement of the children of a vertical or horizontal layout.
enum class LayoutAlign { Start, Center, End };

// Places the active children in LateUpdate (and on Rebuild), from the top / left edge of this
// object's box inside the padding; children keep their own sizes (times their scale) unless
// told to take the inner width or height.
class LinearLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    // Vertical: each child takes the inner width. Horizontal: the children share it.
    bool controlChildWidth = false;
    // Vertical: the children share the inner height. Horizontal: each child takes it.
    bool controlChildHeight = false;
    LayoutAlign childAlignment = LayoutAlign::Center;
    // Grows or shrinks this object's box along the layout axis to fit the children.
    bool fitContentSize = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Cells of cellSize, `columns` to a row, rows from the top; the block of columns is centred
// horizontally (then moved right by paddingLeft). Children take the cell size.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int columns = 1;
    float paddingTop = 0, paddingLeft = 0;
    // Sets this object's height to fit the rows.
    bool fitContentSize = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

}  // namespace eng
