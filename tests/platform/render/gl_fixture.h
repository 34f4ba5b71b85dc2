// A hidden window and renderer shared by the GL tests; they skip when no context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bw::test {

// Once per suite the window is made first and the renderer on top of it; tests then draw through
// renderer() and read the frame back with grab(). A null renderer_ is what marks failure, and
// SetUp checks it before each test body runs. Both objects are static, so renderer settings and
// resources changed by one test carry over to the next in the suite.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static void SetUpTestSuite() {
        WindowDef def;
        def.title = "render test";
        def.width = kWidth;
        def.height = kHeight;
        def.hidden = true;
        def.vsync = false;
        def.resizable = false;
        window_ = Window::create(def, &skip_reason_);
        if (window_) {
            renderer_ = Renderer::create(*window_, &skip_reason_);
            // Dropping the window too keeps both pointers set or both null, so window() is usable
            // whenever SetUp lets a test run.
            if (!renderer_) window_.reset();
        }
    }
    static void TearDownTestSuite() {
        // The renderer was created from the window, so it goes first.
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL context: " << skip_reason_;
    }

    Renderer& renderer() { return *renderer_; }
    Window& window() { return *window_; }

    Picture grab() {
        Picture image;
        EXPECT_TRUE(renderer_->read_pixels(&image));
        return image;
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string skip_reason_;
};

/// Channels 0..255 of a pixel, for readable failure messages.
struct Rgb {
    int r, g, b;
};
inline Rgb rgb(const Picture& im, int x, int y) {
    Color c = im.at(x, y);
    // Adding a half makes the cast round to nearest: 0.5 becomes 127.5, then 128.
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}
// The tolerance is inclusive and per channel: with 3, 252 matches 255 but 251 does not.
inline ::testing::AssertionResult near_rgb(Rgb got, Rgb want, int tol = 3) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
        std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
           << want.g << "," << want.b << ") +-" << tol;
}

}  // namespace bw::test
