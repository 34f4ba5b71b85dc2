// The 2D draw list of the UI: images and text in pixels of the drawable, in painter's order.
//
// Building the list is CPU work and needs no GL context; Renderer::draw_ui draws it over the
// scene. Coordinates are pixels from the top-left corner of the drawable, y downwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/handles.h"
#include "platform/render/rect.h"

namespace bw {

enum class ImageFill : std::uint8_t {
    None,
    Horizontal,  ///< the left `fill_amount` of the image
    Radial360,   ///< a sector from the top of the centre, clockwise, `fill_amount` of a turn
};

struct UiImage {
    Rect rect{};
    Color color = Color::white();  ///< tint, multiplied with the texture
    TextureId texture{};           ///< none: a plain coloured rectangle
    ImageFill fill = ImageFill::None;
    float fill_amount = 1.0f;  ///< 0..1
    Rect uv{0, 0, 1, 1};       ///< texture area shown, 0..1 from the image's top-left
    float rotation = 0;        ///< degrees clockwise on screen about the rectangle's centre
};

struct UiText {
    const Font* font = nullptr;  ///< must stay alive until the list is drawn
    std::string_view text{};     ///< UTF-8, "\n" breaks lines
    Rect rect{};                 ///< the box the text is aligned in
    float size = 16.0f;          ///< em height in pixels
    Color color = Color::black();
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
};

class UiDrawList {
public:
    struct Vertex {
        float x, y, u, v;
        Color color;
    };
    /// A run of triangles that share one texture (or one font's atlas).
    struct Batch {
        TextureId texture;           ///< used when font is null; none means plain white
        const Font* font = nullptr;  ///< text batches sample this font's atlas
        std::uint32_t first = 0;     ///< first vertex
        std::uint32_t count = 0;     ///< vertices, three per triangle
    };

    /// An opaque plain rectangle over a whole area: what the list holds before it, and what
    /// was drawn under the list, cannot show there.
    struct Cover {
        std::uint32_t end = 0;  ///< the vertex after the rectangle's
        Color color;
    };

    /// Adds an image (or a plain rectangle when it has no texture); nothing when fully unfilled.
    void image(const UiImage& image);
    /// Adds a plain rectangle.
    void rect(const Rect& r, Color color);
    /// Adds text laid out by its font; nothing without a font.
    void text(const UiText& text);
    void clear();

    /// The last untextured, unturned, fully opaque rectangle that covers `area`; none when no
    /// such rectangle was added.
    std::optional<Cover> last_cover(const Rect& area) const;
    /// Removes the first `count` vertices (whole elements, as last_cover().end gives): the
    /// batches they were in shrink or go.
    void drop_front(std::uint32_t count);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    Batch& batch_for(TextureId texture, const Font* font);
    void unrotated_image(const UiImage& image);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<GlyphQuad> glyphs_;  // scratch
    struct Opaque {
        Rect rect;
        Cover cover;
    };
    std::vector<Opaque> opaque_;  // opaque plain rectangles, in the order added
};

}  // namespace bw
