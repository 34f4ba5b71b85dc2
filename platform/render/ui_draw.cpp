/*
 * Turns images, plain rectangles and text into one flat vertex array, cut into batches that each
 * use a single texture or font atlas. Elements are appended in the order they are added, and a new
 * batch starts only when the texture or font changes, so painter's order survives batching. Opaque
 * plain rectangles are also noted with the vertex position where they end. A caller can look up
 * the last one over an area with last_cover and pass its end to drop_front to shed the vertices
 * hidden beneath it.
 */
#include "platform/render/ui_draw.h"

#include <algorithm>
#include <cmath>

namespace bw {

UiDrawList::Batch& UiDrawList::batch_for(TextureId texture, const Font* font) {
    // Only the last batch may be extended. Joining an earlier one with the same texture would draw
    // the new element beneath whatever was added in between.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().font != font)
        batches_.push_back({texture, font, static_cast<std::uint32_t>(vertices_.size()), 0});
    return batches_.back();
}

// Counts the vertices on the last batch, so batch_for must have run first for this element.
void UiDrawList::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
}

void UiDrawList::image(const UiImage& im) {
    std::size_t first = vertices_.size();
    unrotated_image(im);
    // Only an unturned rectangle can become a cover. The size check leaves out images that added
    // no vertices, such as one of zero width.
    if (im.rotation == 0.0f) {
        // An opaque plain rectangle: nothing under it shows through.
        if (!im.texture && im.fill == ImageFill::None && im.color.a >= 1.0f &&
            vertices_.size() > first)
            opaque_.push_back({im.rect, {static_cast<std::uint32_t>(vertices_.size()), im.color}});
        return;
    }
    const float a = im.rotation * kDegToRad, c = std::cos(a), s = std::sin(a);
    const float cx = im.rect.x + im.rect.width * 0.5f, cy = im.rect.y + im.rect.height * 0.5f;
    // Only positions turn; the texture coordinates were set before, so the picture turns with its
    // rectangle. At 90 degrees c is 0 and s is 1, so a corner offset of (10, 0) becomes (0, 10):
    // from right of the centre to below it.
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        // y grows downwards, so the usual formula turns clockwise on screen.
        float dx = vertices_[i].x - cx, dy = vertices_[i].y - cy;
        vertices_[i].x = cx + dx * c - dy * s;
        vertices_[i].y = cy + dx * s + dy * c;
    }
}

void UiDrawList::unrotated_image(const UiImage& im) {
    float amount = clamp01(im.fill_amount);
    if (im.fill == ImageFill::None) amount = 1.0f;
    if (amount <= 0.0f || im.rect.width <= 0 || im.rect.height <= 0) return;
    batch_for(im.texture, nullptr);
    const Rect& r = im.rect;
    // Texture coordinates follow the position inside the rectangle.
    auto vert = [&](float x, float y) {
        float fx = (x - r.x) / r.width, fy = (y - r.y) / r.height;
        return Vertex{x, y, im.uv.x + fx * im.uv.width, im.uv.y + fy * im.uv.height, im.color};
    };
    if (im.fill != ImageFill::Radial360 || amount >= 1.0f) {
        // A horizontal fill crops the picture instead of squeezing it: at x 100, width 200 and
        // amount 0.25, right is 150 and u stops a quarter of the way through uv.
        float right = im.fill == ImageFill::Horizontal ? r.x + r.width * amount : r.right();
        Vertex a = vert(r.x, r.y), b = vert(right, r.y), c = vert(right, r.bottom()),
               d = vert(r.x, r.bottom());
        triangle(a, b, c);
        triangle(a, c, d);
        return;
    }
    // Radial: a fan from the centre over the rectangle's edge, clockwise from straight up.
    // The corners are fan points of their own so that the sector follows the edge exactly.
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cx = r.x + hw, cy = r.y + hh;
    const float end = amount * 2.0f * kPi;
    // The angle from straight up to the top right corner, a quarter of pi for a square; the other
    // three corners follow by symmetry.
    const float corner = std::atan2(hw, hh);
    const float angles[] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    auto edge_point = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        // Distance along the ray to the left or right side, then to the top or bottom; the nearer
        // one is where the ray leaves the rectangle. A ray almost parallel to a side gets a huge
        // distance so that the other side wins.
        float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return vert(cx + dx * t, cy + dy * t);
    };
    Vertex centre = vert(cx, cy);
    Vertex prev = edge_point(0.0f);
    for (float a : angles) {
        // On a square at amount 0.5, end is pi: the corners at 45 and 135 degrees are passed, the
        // one at 225 stops the loop, and the last triangle closes the sector at 180.
        if (a >= end) break;
        Vertex next = edge_point(a);
        triangle(centre, prev, next);
        prev = next;
    }
    triangle(centre, prev, edge_point(end));
}

void UiDrawList::rect(const Rect& r, Color color) {
    UiImage im;
    im.rect = r;
    im.color = color;
    image(im);
}

void UiDrawList::text(const UiText& t) {
    if (!t.font || t.text.empty() || t.size <= 0) return;
    glyphs_.clear();
    t.font->layout(t.text, t.rect, t.size, t.h_align, t.v_align, &glyphs_);
    // Leaves before batch_for, so text without visible glyphs makes no empty batch.
    if (glyphs_.empty()) return;
    batch_for(TextureId{}, t.font);
    for (const GlyphQuad& g : glyphs_) {
        Vertex a{g.rect.x, g.rect.y, g.uv0.x, g.uv0.y, t.color};
        Vertex b{g.rect.right(), g.rect.y, g.uv1.x, g.uv0.y, t.color};
        Vertex c{g.rect.right(), g.rect.bottom(), g.uv1.x, g.uv1.y, t.color};
        Vertex d{g.rect.x, g.rect.bottom(), g.uv0.x, g.uv1.y, t.color};
        triangle(a, b, c);
        triangle(a, c, d);
    }
}

void UiDrawList::clear() {
    vertices_.clear();
    batches_.clear();
    opaque_.clear();
}

std::optional<UiDrawList::Cover> UiDrawList::last_cover(const Rect& area) const {
    // Searched from the newest, because the latest cover has the largest end and hides the most.
    for (auto it = opaque_.rbegin(); it != opaque_.rend(); ++it) {
        const Rect& r = it->rect;
        if (r.x <= area.x && r.y <= area.y && r.right() >= area.right() &&
            r.bottom() >= area.bottom())
            return it->cover;
    }
    return std::nullopt;
}

void UiDrawList::drop_front(std::uint32_t count) {
    count = std::min(count, static_cast<std::uint32_t>(vertices_.size()));
    if (!count) return;
    vertices_.erase(vertices_.begin(), vertices_.begin() + count);
    std::erase_if(batches_, [&](const Batch& b) { return b.first + b.count <= count; });
    for (Batch& b : batches_) {
        // With batches of 6 and 12 vertices and a count of 12, the first batch is erased and the
        // second loses 6, leaving first 0 and count 6.
        const std::uint32_t cut = b.first < count ? count - b.first : 0;
        b.count -= cut;
        b.first = b.first + cut - count;
    }
    std::erase_if(opaque_, [&](const Opaque& o) { return o.cover.end <= count; });
    for (Opaque& o : opaque_)
        o.cover.end -= count;
}

}  // namespace bw
