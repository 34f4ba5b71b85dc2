// Camera fade: a full-screen overlay of one colour whose opacity fades over game time.
//
//     CameraFade& fade = CameraFade::of(engine);
//     fade.add_overlay();        // exists at its current opacity (0 at first)
//     fade.fade_to(1.4f, 5.0f);  // linear from the current value; drawn clamped to 1
//     fade.fade_from(2, 0, 2);   // jumps to 2 (black), then clears over 2 s
//
// The renderer draws the overlay last, over everything, with `color()` at
// `drawn_opacity()`. The overlay belongs to the scene (it is kept as a hidden scene
// object): when the active scene changes it goes, and its opacity reads 0 until it is
// added again. The colour is a setting of the fade and stays.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"

namespace bw {

class CameraFade : public Subsystem {
public:
    explicit CameraFade(Engine& engine) : engine_(engine) {}

    /// The engine's camera fade, added on first use.
    static CameraFade& of(Engine& engine);

    /// Colour of the overlay (black by default; its alpha is ignored).
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }

    /// Whether the overlay exists in the current scene.
    bool has_overlay() const;
    /// Makes the overlay exist at its current opacity (0 when new). Idempotent.
    void add_overlay();
    /// Removes the overlay and stops its fade.
    void remove_overlay();

    /// Fades the opacity linearly from its current value to `opacity` (may exceed 1) over
    /// `seconds` of game time, adding the overlay first if needed. Replaces a running fade.
    /// `seconds` <= 0 sets it at the next step.
    void fade_to(float opacity, float seconds);
    /// Sets the opacity to `from` at once, then fades it to `to` as fade_to does.
    void fade_from(float from, float to, float seconds);
    bool is_fading() const { return has_overlay() && fading_; }

    /// The raw opacity (0 without an overlay); may be above 1.
    float opacity() const { return has_overlay() ? opacity_ : 0.0f; }
    /// The opacity the renderer draws: opacity() clamped to 0..1.
    float drawn_opacity() const { return clamp01(opacity()); }

    void late_step() override;

private:
    Engine& engine_;
    Ref<GameObject> overlay_;
    Color color_ = Color::black();
    float opacity_ = 0;
    float from_ = 0, to_ = 0;
    double duration_ = 0, elapsed_ = 0;
    uint64_t start_frame_ = 0;
    bool fading_ = false;
};

}  // namespace bw
