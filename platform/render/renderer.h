// The render device: draws plain frame descriptions with OpenGL 3.3 into a Window.
//
// It knows nothing of scene objects. Each frame the caller fills a SceneFrame per camera (the
// camera pose, one directional light, ambient light, mesh draw items, particles and debug
// lines), a UiDrawList for the 2D layer, and calls, in order:
//   begin_frame → draw_scene (once per camera, in camera depth order) → draw_ui → draw_fade
//   → (save_screenshot) → Window::present.
// Draw items that share a mesh and a texture are drawn with one instanced call. World
// conventions are those of platform/core/math.h: +X right, +Y up, +Z forward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/debug_draw.h"
#include "platform/core/math.h"
#include "platform/render/handles.h"
#include "platform/render/mesh.h"
#include "platform/render/picture.h"
#include "platform/render/rect.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"

namespace bw {

struct RendererDef {
    /// Texels along each side of the directional shadow map; 0: no shadows.
    int shadow_map_size = 2048;
    /// Draw many instances of a small mesh as one mesh pre-transformed on the CPU instead of
    /// one instanced call (off: measured no faster under llvmpipe, see performance.md).
    bool merge_batches = false;
};

enum class ClearMode : std::uint8_t { ColorAndDepth, DepthOnly, Nothing };

struct CameraView {
    Vec3 position{};
    Quat rotation{};      ///< the camera looks along its local +Z, with local +Y up
    float fov_y = 60.0f;  ///< vertical field of view in degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    bool orthographic = false;
    float ortho_half_height = 5.0f;  ///< half the view height in metres when orthographic
    Rect viewport{0, 0, 1, 1};       ///< fraction of the drawable, from its top-left corner
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};

    /// World-to-view matrix of the pose.
    Mat4 view_matrix() const;
    /// View-to-clip matrix for a viewport of the given aspect (width / height).
    Mat4 projection_matrix(float aspect) const;
};

struct DirectionalLight {
    Vec3 direction = normalize(Vec3{-0.4f, -1.0f, 0.6f});  ///< the way the light travels
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;
    float shadow_distance = 60.0f;  ///< metres from the camera that receive shadows
    float shadow_strength = 0.85f;  ///< 0: no darkening, 1: shadowed parts get ambient only
};

/// Hemispheric ambient light: `sky` on faces pointing up, `ground` on faces pointing down.
struct AmbientLight {
    Color sky{0.42f, 0.45f, 0.50f, 1.0f};
    Color ground{0.22f, 0.20f, 0.18f, 1.0f};
};

struct DrawItem {
    MeshId mesh{};
    Mat4 model{};                  ///< local-to-world
    Color color = Color::white();  ///< tint; alpha below 1 draws blended
    TextureId texture{};           ///< none: untextured
    Vec2 texture_offset{};         ///< added to the mesh UVs after scaling
    Vec2 texture_scale{1, 1};
    bool lit = true;  ///< false: the tinted texture as it is
    bool cast_shadows = true;
    /// Moved lately: casts into the small shadow map redrawn as it moves, so that the large
    /// map of what stands still is kept.
    bool moving = false;
};

/// A camera-facing square (particles). Untextured billboards draw as soft round dots.
struct Billboard {
    Vec3 position{};
    float size = 1.0f;  ///< width and height in metres
    Color color = Color::white();
    TextureId texture{};
};

struct SceneFrame {
    CameraView camera;
    bool has_light = true;
    DirectionalLight light;
    AmbientLight ambient;
    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<DebugLine> lines;  ///< segments in world space (the engine's debug lines)

    /// Empties the lists, keeping their storage.
    void clear_lists();
};

struct TextureOptions {
    bool repeat = true;  ///< false: clamp to the edge (UI sprites)
    bool smooth = true;  ///< false: nearest texel, no mipmaps
};

/// What the last frame cost.
struct RenderStats {
    int draw_calls = 0;
    int instances = 0;
    std::int64_t triangles = 0;
    int shadow_passes = 0;  ///< shadow maps drawn (not kept from an earlier frame)
};

class Renderer {
public:
    /// Needs the window's GL context current; nullptr and a one-line `error` when the GL
    /// version is too old or a shader does not build.
    static std::unique_ptr<Renderer> create(Window& window, std::string* error,
                                            const RendererDef& def = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Uploads a mesh; none and a one-line `error` when its arrays do not fit together.
    MeshId create_mesh(const MeshData& mesh, std::string* error);
    /// The shared mesh of a built-in shape.
    MeshId primitive(Primitive shape) const;
    void destroy_mesh(MeshId mesh);

    /// Loads a PNG/JPG texture; on failure a one-line `error` and the white texture.
    TextureId load_texture(const std::string& path, std::string* error,
                           const TextureOptions& options = {});
    TextureId create_texture(const Picture& image, const TextureOptions& options = {});
    void destroy_texture(TextureId texture);
    /// A 1 x 1 white texture that always exists.
    TextureId white_texture() const;
    /// Size in texels; zero for an unknown handle.
    PixelSize texture_size(TextureId texture) const;
    /// Frees the atlas texture made for `font` (call before the font is destroyed).
    void release_font(const Font& font);

    /// Starts a frame over the whole drawable and clears it to `clear`.
    void begin_frame(Color clear = Color::black());
    /// Draws one camera's view: shadow map (kept from before while its casters and the light
    /// box are unchanged), meshes, debug lines, then blended items and billboards back to
    /// front.
    void draw_scene(const SceneFrame& frame);
    /// Draws the 2D list over everything drawn so far.
    void draw_ui(const UiDrawList& list);
    /// Covers the drawable with `color`; opacity 0 draws nothing, 1 and above is opaque.
    void draw_fade(Color color, float opacity);

    /// The pixels drawn so far this frame (call before Window::present).
    bool read_pixels(Picture* out) const;
    /// Writes the frame drawn so far as a PNG; false and a one-line `error` on failure.
    bool save_screenshot(const std::string& path, std::string* error) const;

    /// Texels along each side of the shadow map (256 to 8192); 0 or less turns shadows off.
    void set_shadow_map_size(int texels);
    /// The shadow map's size, 0 while shadows are off.
    int shadow_map_size() const;

    /// Waits until everything submitted so far is drawn (benchmarks, timing).
    void finish() const;

    /// Counts of the frame begun last.
    const RenderStats& stats() const;
    /// GL vendor, renderer and version, for logs.
    std::string device_info() const;

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
