// UI placement: the canvas (a root of UI objects on an 800 x 480 reference screen), the
// Rect that places a UI object inside its parent, and the grid that arranges children.
//
// Rect values are reference pixels, x to the right and y downwards; anchors and pivots
// are fractions of the parent's and the object's own box from its top-left corner. See
// docs/ui.md for the rules.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace bw {

/// A box in screen pixels from the top-left corner of the screen, y downwards.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    /// Left and top edges are inside, right and bottom edges are not.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
};

/// Anchor of a Rect: one point [x, y] of the parent, or a box [x0, y0, x1, y1] of it that
/// the object stretches with.
struct RectAnchor {
    Vec2 min{0.5f, 0.5f};
    Vec2 max{0.5f, 0.5f};
    constexpr bool operator==(const RectAnchor&) const = default;
};

template <>
struct Codec<RectAnchor> {
    static bool read(const Value& v, RectAnchor& out, ReadContext& ctx);
    static Value write(const RectAnchor& a);
};

/// Placement of a UI object in its parent ("Rect" in scene files). An object under a
/// canvas without one fills its parent.
class RectTransform : public Component {
public:
    RectAnchor anchor;
    Vec2 pos;                ///< pivot's offset from the anchor, reference pixels
    Vec2 size{100, 100};     ///< reference pixels, added to the anchor box's extent
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 of the object's own box

    static void describe(Describe<RectTransform>& d);

    /// The object's box in screen pixels inside `parent`, with `scale` screen pixels per
    /// reference pixel, using `a` as the anchor.
    ScreenRect place(const ScreenRect& parent, float scale, const RectAnchor& a) const;
    ScreenRect place(const ScreenRect& parent, float scale) const {
        return place(parent, scale, anchor);
    }
    /// The same with a scale of its own on each axis (a parent scaled by its Transform).
    ScreenRect place(const ScreenRect& parent, Vec2 scale, const RectAnchor& a) const;
};

/// A root of UI objects: covers the UI's safe area (the whole screen, less the banner strip
/// while an advertising banner is shown). Canvases with a higher sortingOrder are
/// drawn over (and take the pointer before) lower ones; equal ones go in scene order.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 800;
    static constexpr float kReferenceHeight = 480;

    int sortingOrder = 0;

    static void describe(Describe<Canvas>& d);

    /// Screen pixels per reference pixel: the largest uniform scale at which the whole
    /// 800 x 480 reference screen fits on a `width` x `height` screen.
    static float scale_for(int width, int height);
    static float scale_for(float width, float height);
};

/// Places the active children of its object in a grid, row by row from the top-left,
/// `columns` to a row; the children's own Rects are not used.
class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};  ///< reference pixels
    Vec2 spacing;             ///< between cells, reference pixels
    Vec2 padding;             ///< from the object's top-left corner to the first cell
    int columns = 1;          ///< at least 1

    static void describe(Describe<GridLayout>& d);

    /// Box of the `index`-th placed child inside `parent` (screen pixels).
    ScreenRect cell(const ScreenRect& parent, float scale, int index) const {
        return cell(parent, Vec2{scale, scale}, index);
    }
    ScreenRect cell(const ScreenRect& parent, Vec2 scale, int index) const;
};

}  // namespace bw
