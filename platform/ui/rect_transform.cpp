/*
 * Turns placements in reference pixels into boxes in screen pixels. Canvas::scale_for() gives the
 * size of a reference pixel, and RectTransform::place() and GridLayout::cell() apply such a scale
 * to their fields inside a parent box that is already in screen pixels, so a parent has to be
 * placed before its children. The codec and the describe() functions expose the fields as named
 * values.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace bw {

// `out` is written only after every check has passed, so a rejected value leaves the anchor as it
// was.
bool Codec<RectAnchor>::read(const Value& v, RectAnchor& out, ReadContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    if (!v.is_array() || (v.size() != 2 && v.size() != 4))
        return ctx.expected("an anchor [x, y] or [x0, y0, x1, y1]", v);
    if (!read_floats(v, f, v.size(), v.size(), "an anchor [x, y] or [x0, y0, x1, y1]", ctx))
        return false;
    if (v.size() == 2) {
        out.min = out.max = {f[0], f[1]};
    } else {
        if (f[2] < f[0] || f[3] < f[1])
            return ctx.fail("an anchor box [x0, y0, x1, y1] needs x1 >= x0 and y1 >= y0");
        out.min = {f[0], f[1]};
        out.max = {f[2], f[3]};
    }
    return true;
}

Value Codec<RectAnchor>::write(const RectAnchor& a) {
    // A point goes back to the short form, so an anchor given as two numbers is also written as
    // two.
    if (a.min == a.max) return Value(Value::Array{a.min.x, a.min.y});
    return Value(Value::Array{a.min.x, a.min.y, a.max.x, a.max.y});
}

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchor", &RectTransform::anchor)
        .field("pos", &RectTransform::pos)
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot);
}

ScreenRect RectTransform::place(const ScreenRect& parent, float scale, const RectAnchor& a) const {
    return place(parent, Vec2{scale, scale}, a);
}

ScreenRect RectTransform::place(const ScreenRect& parent, Vec2 scale, const RectAnchor& a) const {
    // The anchor box in pixels; the pivot sits at the point of it given by the pivot
    // fractions, moved by `pos`; the size adds to the anchor box's extent.
    float ax0 = parent.x + a.min.x * parent.w, ax1 = parent.x + a.max.x * parent.w;
    float ay0 = parent.y + a.min.y * parent.h, ay1 = parent.y + a.max.y * parent.h;
    ScreenRect r;
    // With anchors 0 and 1 in an 800 pixel parent, size.x -40 and scale 1, the box is 760 wide. A
    // negative size larger than the anchor box gives 0 instead of a negative width.
    r.w = std::max(0.0f, (ax1 - ax0) + size.x * scale.x);
    r.h = std::max(0.0f, (ay1 - ay0) + size.y * scale.y);
    float px = lerpf(ax0, ax1, pivot.x) + pos.x * scale.x;
    float py = lerpf(ay0, ay1, pivot.y) + pos.y * scale.y;
    r.x = px - pivot.x * r.w;
    r.y = py - pivot.y * r.h;
    return r;
}

void Canvas::describe(Describe<Canvas>& d) {
    d.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scale_for(int width, int height) {
    return scale_for(static_cast<float>(width), static_cast<float>(height));
}

float Canvas::scale_for(float width, float height) {
    if (width <= 0 || height <= 0) return 0;
    // A 1600 x 720 screen gives min(2, 1.5) = 1.5; the larger ratio would push the reference
    // height off the screen.
    return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

void GridLayout::describe(Describe<GridLayout>& d) {
    d.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("padding", &GridLayout::padding)
        .field("columns", &GridLayout::columns);
}

ScreenRect GridLayout::cell(const ScreenRect& parent, Vec2 scale, int index) const {
    // Keeps the divisions below from dividing by zero.
    int cols = std::max(1, columns);
    // With 3 columns, index 5 lands in column 2 of row 1, both counted from 0.
    int col = index % cols, row = index / cols;
    ScreenRect r;
    r.x = parent.x + (padding.x + static_cast<float>(col) * (cellSize.x + spacing.x)) * scale.x;
    r.y = parent.y + (padding.y + static_cast<float>(row) * (cellSize.y + spacing.y)) * scale.y;
    r.w = cellSize.x * scale.x;
    r.h = cellSize.y * scale.y;
    return r;
}

}  // namespace bw
