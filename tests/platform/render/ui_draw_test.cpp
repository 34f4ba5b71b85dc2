/*
 * Checks the triangles and batches that UiDrawList builds, without a window or a GL context.
 * Images, rectangles and text go into a list; vertices() is then read three at a time as
 * triangles, and batches() as runs of vertices that share a texture. Covered area and vertex
 * positions take the place of a rendered picture.
 */
#include "platform/render/ui_draw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

// Area covered by the list's triangles, in square pixels.
float area(const UiDrawList& list) {
    float sum = 0;
    const auto& v = list.vertices();
    // Half the cross product of two edges, made positive so that the winding does not matter.
    // Triangles that overlap count twice, so a fill drawn over itself comes out too large.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        sum += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                        (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
               0.5f;
    return sum;
}

TEST(UiDrawList, FillsCoverTheirAmountOfTheRectangle) {
    const Rect r{10, 20, 200, 80};  // not square: the corners of the sweep are not at 45 degrees
    for (ImageFill fill : {ImageFill::Horizontal, ImageFill::Radial360}) {
        for (float amount : {0.1f, 0.25f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f}) {
            UiDrawList list;
            UiImage im;
            im.rect = r;
            im.fill = fill;
            im.fill_amount = amount;
            list.image(im);
            float want = r.width * r.height * amount;
            // The radial sweep is even in angle, not in area; a quarter and a half are exact.
            if (fill == ImageFill::Radial360 && amount != 0.25f && amount != 0.5f && amount != 1.0f)
                continue;
            // For a quarter of 200 by 80, for instance, this asks for 4000 square pixels.
            EXPECT_NEAR(area(list), want, 0.5f) << static_cast<int>(fill) << " " << amount;
        }
    }
}

TEST(UiDrawList, RadialFillStaysInsideAndFollowsTheTexture) {
    UiDrawList list;
    UiImage im;
    im.rect = {0, 0, 100, 50};
    im.uv = {0.5f, 0, 0.5f, 1};
    im.fill = ImageFill::Radial360;
    im.fill_amount = 0.8f;
    list.image(im);
    ASSERT_FALSE(list.vertices().empty());
    for (const auto& v : list.vertices()) {
        EXPECT_GE(v.x, -1e-3f);
        EXPECT_LE(v.x, 100 + 1e-3f);
        EXPECT_GE(v.y, -1e-3f);
        EXPECT_LE(v.y, 50 + 1e-3f);
        // The texture's right half is stretched over the image: u is 0.5 at the left edge, 0.75 at
        // x = 50 and 1 at x = 100.
        EXPECT_NEAR(v.u, 0.5f + v.x / 100 * 0.5f, 1e-5f);
        EXPECT_NEAR(v.v, v.y / 50, 1e-5f);
    }
}

TEST(UiDrawList, EmptyFillsAndBoxesAddNothing) {
    UiDrawList list;
    UiImage im;
    im.rect = {0, 0, 10, 10};
    im.fill = ImageFill::Radial360;
    im.fill_amount = 0;
    list.image(im);
    im.fill = ImageFill::Horizontal;
    im.fill_amount = -1;
    list.image(im);
    list.rect({0, 0, 0, 10}, Color::white());
    list.text({nullptr, "no font", {0, 0, 10, 10}});
    // A batch without vertices would be a draw call for nothing, so both lists have to stay empty.
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.batches().empty());
}

TEST(UiDrawList, ConsecutiveDrawsOfOneTextureShareABatchInPaintersOrder) {
    UiDrawList list;
    TextureId a{7}, b{8};
    UiImage im;
    im.rect = {0, 0, 10, 10};
    im.texture = a;
    list.image(im);
    list.image(im);
    im.texture = b;
    list.image(im);
    im.texture = a;
    list.image(im);  // after b: must not join the first batch, or it would draw under b
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].texture, a);
    // An image is six vertices. The first two share a batch of 12, the third takes 12 to 17, and
    // the last begins at 18.
    EXPECT_EQ(list.batches()[0].count, 12u);
    EXPECT_EQ(list.batches()[1].texture, b);
    EXPECT_EQ(list.batches()[2].first, 18u);
    list.clear();
    EXPECT_TRUE(list.batches().empty());
}

}  // namespace
}  // namespace bw
