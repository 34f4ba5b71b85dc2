// Graphics: the subsystem that draws the world. It exists only when the game renders (a
// window, or an offscreen one for a screenshot); headless runs have none.
//
// Each drawn frame: the scene of every enabled camera (lowest depth first) with the active
// MeshRenderers, the first active Light, particles and, in debug view, the engine's debug
// lines; then the camera fade; then the UI's canvases, the UI painters' lists and the notice;
// then the banner strip of the services and, in window mode only, the test overlay of an
// interstitial.
//
// Window keys: F3 toggles the debug view (debug lines in the scene and a corner panel with
// the frame rate, frame time, scene and operated machine), F11 full screen, F12 writes a screenshot
// (bridgeworks-YYYYmmdd-HHMMSS.png in the current folder) and says so in a notice.
// Screenshots taken with --screenshot show what the window shows at start, banner included:
// no debug view.
//
// The window draws and presents only frames that differ from the one on screen: each frame is
// first described as plain values (FrameRecord) and compared with the frame shown last. A
// still menu costs no drawing; the engine's frame runs as before. An exposed, resized or
// restored window, F11 and F12 draw again at once.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/frame_record.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/render/window.h"

namespace bw {

struct GraphicsDef {
    /// True: a visible window drawn every frame. False: a hidden one, drawn on request
    /// (draw_frame), for screenshots.
    bool window_mode = true;
    int width = 1280;  ///< window size in screen units
    int height = 720;
    bool vsync = true;
    std::string title = "Bridgeworks";
    /// Font file used when the assets folder has no fonts/DejaVuSans.ttf (overlays, UI).
    std::string fallback_font;
    /// "off", "low" or "high" for this run; empty: the saved setting (kShadowQualityKey).
    std::string shadow_quality;
    /// Window mode: a frame that would look the same as the one on screen is neither drawn nor
    /// presented. False draws every frame (benchmarks of the drawing).
    bool skip_unchanged = true;
};

/// Shadow quality, saved under kShadowQualityKey in the key-value store as "off", "low" or
/// "high" (the settings screen writes it; a missing or unknown value reads as the default).
enum class ShadowQuality { off, low, high };
inline constexpr const char* kShadowQualityKey = "shadowQuality";
inline constexpr ShadowQuality kDefaultShadowQuality = ShadowQuality::high;
/// Texels along each side of the shadow map at a quality (0: no shadows).
int shadow_map_texels(ShadowQuality quality);
/// The quality named "off", "low" or "high"; nullopt for anything else.
std::optional<ShadowQuality> parse_shadow_quality(std::string_view name);

class Graphics : public Subsystem {
public:
    /// Opens the window and the renderer; nullptr and a one-line `error` when no window or GL
    /// context can be made. Sets the engine's screen size to the drawable.
    static std::unique_ptr<Graphics> create(Engine& engine, const GraphicsDef& def,
                                            std::string* error);
    ~Graphics() override;

    Window& window() { return *window_; }
    /// A visible window drawn every frame (false: a hidden one for screenshots).
    bool window_mode() const { return def_.window_mode; }
    Renderer& renderer() { return *renderer_; }

    /// Reads the window's events: handles F3 and F12, follows the drawable size, notes a
    /// close, passes every event to the engine's Input (when it has one) and the event sink,
    /// and returns them.
    std::vector<Event> poll_events();
    /// What poll_events does with each event (tests feed events through it).
    void handle_event(const Event& e);
    /// The window was closed (or the system asked the game to quit).
    bool close_requested() const { return close_requested_; }
    /// Receives each window event (the input module).
    void set_event_sink(std::function<void(const Event&)> sink) { sink_ = std::move(sink); }

    /// A UI layer: called each drawn frame to fill the list drawn over the scene.
    using UiPainter = std::function<void(UiDrawList& list, Graphics& graphics)>;
    void add_ui_painter(UiPainter painter) { painters_.push_back(std::move(painter)); }

    /// Draws the current state of the world (without presenting).
    void draw_frame();
    /// The next frame of the window is drawn and presented even if it looks the same as the
    /// one on screen (the window's picture was lost).
    void request_redraw() { redraw_ = true; }
    /// Window frames drawn and presented, and those left out as unchanged, since the start.
    std::uint64_t presented_frames() const { return presented_frames_; }
    std::uint64_t unchanged_frames() const { return unchanged_frames_; }
    /// Writes the frame drawn last as a PNG; false and a one-line `error` on failure.
    bool save_screenshot(const std::string& path, std::string* error);
    /// The name F12 writes: bridgeworks-YYYYmmdd-HHMMSS.png.
    static std::string screenshot_name();

    bool debug_view() const { return debug_view_; }
    void set_debug_view(bool on) { debug_view_ = on; }
    /// The lines of the debug view's corner panel: frames per second and frame time (from
    /// `frame_seconds`, a smoothed real frame time), the scene, and the machine the player
    /// works (the object tagged "Maincar", or none).
    static std::string debug_text(Engine& engine, float frame_seconds);

    /// The GPU texture of a texture asset's picture (uploaded once); none without a picture.
    TextureId texture(const std::shared_ptr<const Picture>& image, bool repeat = true);
    /// The texture of an asset path, loaded and uploaded once; a missing or broken one is
    /// logged once and draws white.
    TextureId texture(std::string_view asset_path, bool repeat = true);
    /// A font asset ("fonts/DejaVuSans" when empty), or the fallback font; nullptr when
    /// neither loads.
    const Font* font(std::string_view asset_path = {});
    /// Keeps text alive until the frame's UI list is drawn (UiText holds a view).
    std::string_view keep_text(std::string text);

    /// The shadow quality drawn now: the run's override, else the saved setting.
    ShadowQuality shadow_quality() const;

    /// Counts of the last frame's scene.
    const RenderStats& stats() const { return renderer_->stats(); }

    /// Window mode: draws and presents the frame, unless it would look the same as the one on
    /// screen.
    void render() override;

private:
    Graphics(Engine& engine, const GraphicsDef& def);
    void describe_frame(FrameRecord& f);
    void draw_record(FrameRecord& f);
    void gather_scene(SceneFrame& f);
    MeshId mesh_id(const std::shared_ptr<const MeshData>& mesh);
    void draw_service_overlays(UiDrawList& list);
    void draw_debug_panel(UiDrawList& list);

    struct UploadedMesh {
        std::weak_ptr<const MeshData> source;
        MeshId id;
    };
    struct UploadedTexture {
        std::weak_ptr<const Picture> source;
        TextureId id;
    };

    Engine& engine_;
    GraphicsDef def_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::function<void(const Event&)> sink_;
    std::vector<UiPainter> painters_;
    FrameRecord frame_;              // the frame being made
    FrameRecord shown_;              // the frame on screen (window mode)
    std::deque<std::string> texts_;  // a deque keeps the views into it valid
    std::map<const MeshData*, UploadedMesh> meshes_;
    std::map<std::pair<const Picture*, bool>, UploadedTexture> textures_;
    std::map<std::pair<std::string, bool>, TextureId, std::less<>> path_textures_;
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts_;
    std::vector<std::shared_ptr<const Picture>> kept_pictures_;
    std::shared_ptr<const Font> fallback_font_;
    bool fallback_tried_ = false;
    bool close_requested_ = false;
    bool debug_view_ = false;
    float smoothed_frame_ = 1.0f / 60;  // seconds, for the debug panel
    bool screenshot_pending_ = false;
    bool redraw_ = true;  // the next window frame is drawn whatever it shows
    std::uint64_t presented_frames_ = 0;
    std::uint64_t unchanged_frames_ = 0;
    int frames_since_purge_ = 0;
};

}  // namespace bw
