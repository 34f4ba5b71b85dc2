// What a frame of the window shows, as plain values: the drawable, the cameras and what they
// see, the fade, the UI list and the overlays. Graphics fills one each frame, draws it, and
// keeps the one on screen; a frame whose record equals that one would look the same, so the
// window neither draws nor presents it.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"

namespace bw {

struct FrameRecord {
    PixelSize drawable;
    int shadow_texels = 0;              ///< the renderer's shadow map size for the frame
    Color background = Color::black();  ///< the colour the frame is cleared to
    /// The cameras drawn, in order; empty when no scene is drawn (none, or all covered).
    std::vector<CameraView> cameras;
    /// What every camera sees (its `camera` field is set per camera while drawing).
    SceneFrame scene;
    Color fade_color = Color::black();
    float fade_opacity = 0;  ///< 0: no fade drawn
    UiDrawList ui;           ///< canvases, painters, the notice and the debug panel
    UiDrawList overlays;     ///< the services' overlays, over everything

    /// Empties it for the next frame, keeping the lists' storage.
    void clear();
};

/// True when the two records draw the same picture: every value that reaches the renderer is
/// equal (floats compared exactly, so a NaN never matches). Texture and mesh handles are never
/// reused for other contents, so equal handles mean equal pictures.
bool same_picture(const FrameRecord& a, const FrameRecord& b);

}  // namespace bw
