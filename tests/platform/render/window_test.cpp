/*
 * Checks that keys and their names convert both ways, and that a window reports its size and comes
 * back from full screen. The first test needs no window; the second uses that of the GL fixture.
 */
#include "platform/render/window.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/platform/render/gl_fixture.h"

namespace bw {
namespace {

TEST(KeyNames, EveryKeyHasAUniqueNameThatReadsBack) {
    std::set<std::string_view> seen;
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        std::string_view name = key_name(k);
        // insert reports false for a name already seen, which would make reading it back
        // ambiguous.
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(key_from_name(name), k) << name;
    }
    EXPECT_EQ(key_from_name("SPACE"), Key::Space);
    EXPECT_EQ(key_from_name("F11"), Key::F11);
    EXPECT_EQ(key_from_name("no such key"), Key::Unknown);
}

using WindowTest = test::GlTest;

TEST_F(WindowTest, HiddenWindowHasItsDrawableSizeAndTogglesFullScreen) {
    EXPECT_EQ(window().drawable_size(), (PixelSize{kWidth, kHeight}));
    EXPECT_FALSE(window().video_driver().empty());
    window().poll_events();
    EXPECT_FALSE(window().is_fullscreen());
    // Toggled twice, so the window must end as it began.
    window().toggle_fullscreen();
    window().toggle_fullscreen();
    EXPECT_FALSE(window().is_fullscreen());
    window().poll_events();
}

}  // namespace
}  // namespace bw
