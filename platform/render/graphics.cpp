/*
 * Turns the state of the engine into pictures in two steps: describe_frame collects cameras,
 * scene, fade and UI into a FrameRecord, and draw_record hands that record to the renderer. render
 * puts a comparison between the two and skips drawing when the record matches the one on screen,
 * while draw_frame always draws and never presents. Meshes, textures and fonts are uploaded or
 * loaded on first use and cached here; a periodic sweep frees GPU copies whose source has gone.
 * Events set flags, such as a pending redraw or screenshot, which the next render acts on.
 */
#include "platform/render/graphics.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "platform/render/ui_layer.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
#include "platform/ui/notice.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

constexpr const char* kDefaultFont = "fonts/DejaVuSans";
constexpr int kPurgeEvery = 300;  // frames between sweeps of GPU copies nobody uses
// A renderer whose object moved within this many drawn frames casts into the moving casters'
// shadow map.
constexpr int kStillFrames = 60;

// Compares the pose version with the one seen at the last call and counts the calls since it
// changed. Each call advances the count, so it must run once per gathered frame. After a move the
// count is 0; the next 59 calls without a move still return true, and the 60th reaches
// kStillFrames and returns false.
bool moved_lately(MeshRenderer& r) {
    MeshRenderer::DrawState& d = r.draw_state();
    const std::uint64_t v = r.transform().pose_version();
    // Version 0 in the state marks a renderer not drawn yet. Starting at the full count keeps
    // scenery that has just appeared from being taken for a moving caster.
    if (d.pose_version == 0) {  // first drawn: as it stands
        d.pose_version = v;
        d.still_frames = kStillFrames;
    } else if (v != d.pose_version) {
        d.pose_version = v;
        d.still_frames = 0;
    } else if (d.still_frames < kStillFrames) {
        ++d.still_frames;
    }
    return d.still_frames < kStillFrames;
}

}  // namespace

int shadow_map_texels(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::off:
            return 0;
        case ShadowQuality::low:
            return 1024;
        case ShadowQuality::high:
            return 2048;
    }
    // Reached only by a value outside the three enumerators, which gets the same size as high.
    return 2048;
}

// The match is exact, so "High" or an empty string gives nullopt, which shadow_quality takes as a
// cue to try its next source.
std::optional<ShadowQuality> parse_shadow_quality(std::string_view name) {
    if (name == "off") return ShadowQuality::off;
    if (name == "low") return ShadowQuality::low;
    if (name == "high") return ShadowQuality::high;
    return std::nullopt;
}

Graphics::Graphics(Engine& engine, const GraphicsDef& def) : engine_(engine), def_(def) {}

// Tries the run's setting, then the saved one, then the default. An unknown name in the run's
// setting falls through just as an empty one does: "medium" with "low" saved gives low.
ShadowQuality Graphics::shadow_quality() const {
    if (auto q = parse_shadow_quality(def_.shadow_quality)) return *q;
    const Prefs* prefs = engine_.find<Prefs>();
    if (!prefs) return kDefaultShadowQuality;
    // Missing, or a value from a newer build or a broken save: the default.
    return parse_shadow_quality(prefs->get_string(kShadowQualityKey))
        .value_or(kDefaultShadowQuality);
}

// The window comes first because the renderer is created on it. On failure the half-built object
// is destroyed on return, which is why the destructor copes with a missing renderer.
std::unique_ptr<Graphics> Graphics::create(Engine& engine, const GraphicsDef& def,
                                           std::string* error) {
    std::unique_ptr<Graphics> g(new Graphics(engine, def));
    WindowDef w;
    w.title = def.title;
    w.width = def.width;
    w.height = def.height;
    w.resizable = def.window_mode;
    w.vsync = def.window_mode && def.vsync;
    w.hidden = !def.window_mode;
    std::string why;
    g->window_ = Window::create(w, &why);
    if (!g->window_) {
        if (error) *error = why;
        return nullptr;
    }
    g->renderer_ = Renderer::create(*g->window_, &why);
    if (!g->renderer_) {
        if (error) *error = why;
        return nullptr;
    }
    PixelSize px = g->window_->drawable_size();
    engine.set_screen_size(px.width, px.height);
    engine.log().info("graphics: " + g->renderer_->device_info() + " (" +
                      g->window_->video_driver() + ")");
    return g;
}

// Fonts are shared and may outlive this object, so the renderer drops what it holds for them while
// it still exists. The renderer then goes before the window it was created on. Entries in fonts_
// can be null, left by paths that failed to load.
Graphics::~Graphics() {
    if (!renderer_) return;
    for (const auto& [path, font] : fonts_)
        if (font) renderer_->release_font(*font);
    if (fallback_font_) renderer_->release_font(*fallback_font_);
    renderer_.reset();
    window_.reset();
}

std::vector<Event> Graphics::poll_events() {
    std::vector<Event> events = window_->poll_events();
    for (const Event& e : events)
        handle_event(e);
    PixelSize px = window_->drawable_size();
    // An empty drawable keeps the last real size, so code that lays out or scales by the screen
    // size does not see zero.
    if (px.width > 0 && px.height > 0) engine_.set_screen_size(px.width, px.height);
    return events;
}

void Graphics::handle_event(const Event& e) {
    if (Input* input = engine_.find<Input>()) feed_input(*input, e, window_->drawable_size());
    if (e.type == EventType::Quit) close_requested_ = true;
    // The window's picture was lost or changed size (or is about to): draw it again.
    if (e.type == EventType::Exposed || e.type == EventType::Resized) redraw_ = true;
    // Key repeats are ignored, since a held F3 would otherwise flip the debug view back and forth.
    // F12 only leaves a request: the picture is taken in render, once the frame has been drawn.
    if (e.type == EventType::KeyDown && !e.repeat) {
        if (e.key == Key::F3) debug_view_ = !debug_view_;
        if (e.key == Key::F11) redraw_ = true;
        if (e.key == Key::F12) screenshot_pending_ = true;
    }
    if (sink_) sink_(e);
}

std::string Graphics::screenshot_name() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct instead of the shared buffer std::localtime returns. The finished
    // name is 31 characters long, well within buf.
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "bridgeworks-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

bool Graphics::save_screenshot(const std::string& path, std::string* error) {
    return renderer_->save_screenshot(path, error);
}

// Looks the mesh up by address and uploads it on first use. The cache holds only a weak reference,
// so it does not keep a mesh alive; describe_frame frees the GPU copy after the last owner lets
// go.
MeshId Graphics::mesh_id(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (!it->second.source.expired() && it->second.source.lock() == mesh) return it->second.id;
        // A new mesh at the address of one that has gone.
        renderer_->destroy_mesh(it->second.id);
        meshes_.erase(it);
    }
    std::string error;
    MeshId id = renderer_->create_mesh(*mesh, &error);
    if (!id) engine_.log().error("graphics: " + error);
    // A failed upload is cached as well, so the error is logged once rather than every frame, and
    // gather_scene skips the item.
    meshes_[mesh.get()] = {mesh, id};
    return id;
}

TextureId Graphics::texture(const std::shared_ptr<const Picture>& image, bool repeat) {
    if (!image) return {};
    // Wrapping is part of the key because it is fixed at upload: one picture used both ways has
    // two textures.
    auto key = std::make_pair(image.get(), repeat);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        // The address alone proves nothing, as a new picture may sit where an old one was freed.
        // An expired source locks to null, which never equals the non-null image, so the stale
        // texture is replaced.
        if (it->second.source.lock() == image) return it->second.id;
        renderer_->destroy_texture(it->second.id);
        textures_.erase(it);
    }
    TextureOptions options;
    options.repeat = repeat;
    TextureId id = renderer_->create_texture(*image, options);
    textures_[key] = {image, id};
    return id;
}

TextureId Graphics::texture(std::string_view asset_path, bool repeat) {
    auto key = std::make_pair(std::string(asset_path), repeat);
    if (auto it = path_textures_.find(key); it != path_textures_.end()) return it->second;
    std::string why;
    std::shared_ptr<const Picture> image =
        load_texture_image(engine_.resources(), asset_path, &why);
    if (!image) engine_.log().error("graphics: " + why);
    // A failed load is remembered with the white texture, so the file is not tried again and the
    // error is logged once.
    TextureId id = image ? texture(image, repeat) : renderer_->white_texture();
    if (image) kept_pictures_.push_back(image);  // keeps the texture's source alive
    // Only the id is stored here. Without the entry in kept_pictures_ the picture could expire,
    // and the sweep would destroy a texture that this map still hands out.
    path_textures_[key] = id;
    return id;
}

// Returns a borrowed pointer, kept alive by fonts_ or fallback_font_ for as long as this object
// lives. The result can be null when nothing loads, so callers have to check before measuring with
// it.
const Font* Graphics::font(std::string_view asset_path) {
    if (asset_path.empty()) asset_path = kDefaultFont;
    auto it = fonts_.find(asset_path);
    if (it == fonts_.end()) {
        std::string why;
        std::shared_ptr<const Font> f = load_font_asset(engine_.resources(), asset_path, &why);
        // A missing default font is not reported here, because the fallback may still serve; the
        // error below covers the case where that fails too.
        if (!f && asset_path != kDefaultFont) engine_.log().error("graphics: " + why);
        // A null result is stored as well, so each path is loaded at most once.
        it = fonts_.emplace(std::string(asset_path), f).first;
    }
    if (it->second) return it->second.get();
    if (!fallback_tried_) {
        fallback_tried_ = true;
        std::string why;
        if (!def_.fallback_font.empty()) fallback_font_ = Font::load(def_.fallback_font, &why);
        if (!fallback_font_)
            engine_.log().error("graphics: no font to draw text with" +
                                (why.empty() ? std::string() : " (" + why + ")"));
    }
    return fallback_font_.get();
}

// The view holds until the next describe_frame clears texts_. A text built on the spot has to go
// through here, or its view would point into a destroyed temporary.
std::string_view Graphics::keep_text(std::string text) {
    texts_.push_back(std::move(text));
    return texts_.back();
}

void Graphics::gather_scene(SceneFrame& f) {
    World& world = engine_.world();
    f.clear_lists();

    // Renderers that are disabled, lack a mesh or failed to upload are skipped before moved_lately
    // runs, so their still count stands while they are not drawn.
    for (MeshRenderer* r : world.find_components<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const MeshFilter* filter = r->game_object().get_component<MeshFilter>();
        if (!filter || !filter->mesh_data()) continue;
        DrawItem item;
        // Primitives belong to the renderer and bypass the cache, so the sweep never touches them.
        item.mesh = filter->mesh.primitive ? renderer_->primitive(*filter->mesh.primitive)
                                           : mesh_id(filter->mesh_data());
        if (!item.mesh) continue;
        item.model = r->transform().local_to_world();
        const Material& m = r->material();
        item.color = m.color;
        if (m.texture.image)
            item.texture = texture(m.texture.image);
        else if (!m.texture.path.empty())
            item.texture = texture(m.texture.path, true);
        item.texture_offset = m.texture_offset;
        item.cast_shadows = r->castShadows;
        // same_item compares this flag, so the frame in which an object stops counting as moving
        // is drawn again even if nothing else changed.
        item.moving = moved_lately(*r);
        f.items.push_back(item);
    }

    for (ParticleSystem* ps : world.find_components<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        for (const Particle& p : ps->particles())
            f.billboards.push_back({p.position, ps->startSize, ps->color_of(p), {}});
    }

    // With the debug view off the lines stay out of the record, so changes to them do not cause a
    // redraw.
    if (debug_view_)
        for (const DebugLine& l : engine_.debug_draw().lines())
            f.lines.push_back(l);

    Light* light = Light::first(world);
    f.has_light = light != nullptr;
    if (light) {
        f.light.direction = light->transform().forward();
        f.light.color = light->color;
        f.light.intensity = light->intensity;
        f.light.shadows = light->shadows;
        f.light.shadow_strength = light->shadowStrength;
        f.ambient.sky = light->ambientColor;
        f.ambient.ground = light->groundColor;
    } else {
        f.ambient = AmbientLight{};
    }
}

void Graphics::draw_service_overlays(UiDrawList& list) {
    const Services* s = engine_.find<Services>();
    if (!s) return;
    const float w = static_cast<float>(engine_.screen_width());
    const float h = static_cast<float>(engine_.screen_height());
    // Overlay sizes are given for a screen 480 high and scaled by k. At 720 pixels k is 1.5, so
    // the banner's text is 33 pixels high.
    const float k = h / 480.0f;  // the UI's reference height
    const Font* f = font();
    const Color marker{1.0f, 0.84f, 0.1f, 1.0f};
    if (s->banner_visible()) {
        const float bh = Services::banner_height(engine_.screen_height());
        Rect strip{0, h - bh, w, bh};
        list.rect(strip, {marker.r, marker.g, marker.b, 0.95f});
        list.rect({0, strip.y, w, 3 * k}, Color::black());
        UiText t;
        t.font = f;
        t.text = keep_text("TEST AD \xC2\xB7 banner");
        t.rect = strip;
        t.size = 22 * k;
        t.color = Color::black();
        t.h_align = HAlign::Center;
        t.v_align = VAlign::Middle;
        list.text(t);
    }
    if (def_.window_mode && s->interstitial_remaining() > 0) {
        list.rect({0, 0, w, h}, {0.06f, 0.06f, 0.08f, 0.95f});
        list.rect({0, 0, w, 12 * k}, marker);
        list.rect({0, h - 12 * k, w, 12 * k}, marker);
        UiText t;
        t.font = f;
        t.text = keep_text("TEST AD \xC2\xB7 interstitial " +
                           std::to_string(s->interstitial_placement()));
        // The title sits at the bottom of the upper half and the second line starts just below the
        // middle, 24 pixels down on a screen 720 high, so the pair stays centred around the middle
        // at any size.
        t.rect = {0, 0, w, h * 0.5f};
        t.size = 40 * k;
        t.color = marker;
        t.h_align = HAlign::Center;
        t.v_align = VAlign::Bottom;
        list.text(t);
        // The same UiText is reused: font and horizontal alignment carry over from the title, and
        // the rest is set again.
        t.text = keep_text("a local stand-in: no advertising is shown");
        t.rect = {0, h * 0.5f + 16 * k, w, 40 * k};
        t.size = 20 * k;
        t.color = Color::white();
        t.v_align = VAlign::Top;
        list.text(t);
    }
}

std::string Graphics::debug_text(Engine& engine, float frame_seconds) {
    char timing[64];
    const float ms = frame_seconds * 1000.0f;
    // A frame time of zero shows as 0 fps instead of dividing by it; 0.02 seconds gives "50 fps
    // 20.0 ms".
    const float fps = frame_seconds > 0 ? 1.0f / frame_seconds : 0.0f;
    std::snprintf(timing, sizeof timing, "%.0f fps  %.1f ms", static_cast<double>(fps),
                  static_cast<double>(ms));
    const std::string& scene = engine.scenes().active_name();
    const GameObject* machine = engine.world().find_with_tag("Maincar");
    return std::string(timing) + "\nscene " + (scene.empty() ? "none" : scene) + "\nmachine " +
           (machine ? machine->name() : "none");
}

void Graphics::draw_debug_panel(UiDrawList& list) {
    const float dt = engine_.time().unscaled_delta();
    // Moves the average a tenth of the way to the newest frame time, so the figures stay readable.
    // From 1/60 s, a single frame of 0.05 s brings it to 0.02 s, shown as 50 fps. A delta of zero
    // leaves it alone.
    if (dt > 0) smoothed_frame_ += (dt - smoothed_frame_) * 0.1f;
    const Font* f = font();
    const UI* ui = engine_.find<UI>();
    if (!f) return;
    const float k = ui && ui->scale() > 0 ? ui->scale() : 1.0f;
    UiText t;
    t.font = f;
    t.text = keep_text(debug_text(engine_, smoothed_frame_));
    t.size = 14 * k;
    const Vec2 size = f->measure(t.text, t.size);
    // Top left, under the pause button.
    const Rect box{8 * k, 76 * k, size.x + 16 * k, size.y + 12 * k};
    list.rect(box, {0, 0, 0, 0.6f});
    t.rect = {box.x + 8 * k, box.y + 6 * k, size.x + 1, size.y + 1};
    t.color = {0.6f, 1.0f, 0.6f, 1.0f};
    list.text(t);
}

// Builds the whole record without drawing the frame, though looking up meshes and textures may
// upload them. The UI comes before the scene because an opaque backdrop in it can make gathering
// the scene needless.
void Graphics::describe_frame(FrameRecord& f) {
    f.clear();
    PixelSize px = window_->drawable_size();
    if (px.width > 0 && px.height > 0) engine_.set_screen_size(px.width, px.height);
    f.drawable = px;
    // The setting may change while the game runs (the settings screen): follow it.
    f.shadow_texels = shadow_map_texels(shadow_quality());

    // Views into these strings end here. The record on screen is compared by batches and vertices,
    // so it does not need them.
    texts_.clear();
    if (UI* ui = engine_.find<UI>()) {
        // Layout follows the screen size set above and has to run before the canvases are added to
        // the list.
        ui->layout();
        add_canvases(*ui, *this, f.ui);
    }
    for (const UiPainter& p : painters_)
        p(f.ui, *this);
    if (const UI* ui = engine_.find<UI>())
        if (const Notice* notice = engine_.find<Notice>()) add_notice(*notice, *ui, *this, f.ui);
    // Added last so that it lies over the other UI. Its figures follow the frame time, so a still
    // scene can count as changed while the panel is open.
    if (debug_view_) draw_debug_panel(f.ui);

    // A menu's opaque backdrop over the whole drawable hides the scene, the fade and the UI
    // drawn before it: the frame starts from its colour instead.
    const Rect whole{0, 0, static_cast<float>(px.width), static_cast<float>(px.height)};
    if (const std::optional<UiDrawList::Cover> cover = f.ui.last_cover(whole)) {
        // On this path cameras stays empty from clear(), so neither scene nor fade is drawn, and
        // the still counts of moved_lately pause.
        f.ui.drop_front(cover->end);
        f.background = cover->color;
    } else {
        // Cameras lowest depth first; those under the last one that clears everything are
        // hidden.
        std::vector<Camera*> cameras;
        for (Camera* c : engine_.world().find_components<Camera>())
            if (c->enabled()) cameras.push_back(c);
        // A stable sort keeps cameras of equal depth in the order they were found.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        size_t first = 0;
        // Ends on the last camera that clears to a colour. With three cameras of which the first
        // two clear, first is 1 and the second and third are drawn; if none clears, it stays 0 and
        // all are drawn.
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i]->clearFlags == "color") first = i;
        for (size_t i = first; i < cameras.size(); ++i)
            f.cameras.push_back(cameras[i]->view());
        if (!f.cameras.empty()) gather_scene(f.scene);
        if (const CameraFade* fade = engine_.find<CameraFade>();
            fade && fade->drawn_opacity() > 0) {
            f.fade_color = fade->color();
            f.fade_opacity = fade->drawn_opacity();
        }
    }

    // The banner shows in screenshots too, as a player sees it; the interstitial's overlay
    // only in the window (its timer runs there only).
    draw_service_overlays(f.overlays);

    // Counts described frames, drawn or not, so the sweep also runs while a still picture is
    // skipped.
    if (++frames_since_purge_ >= kPurgeEvery) {
        frames_since_purge_ = 0;
        std::erase_if(meshes_, [&](const auto& m) {
            if (!m.second.source.expired()) return false;
            renderer_->destroy_mesh(m.second.id);
            return true;
        });
        // Textures loaded by path survive this, since kept_pictures_ holds their sources.
        std::erase_if(textures_, [&](const auto& t) {
            if (!t.second.source.expired()) return false;
            renderer_->destroy_texture(t.second.id);
            return true;
        });
    }
}

void Graphics::draw_record(FrameRecord& f) {
    renderer_->set_shadow_map_size(f.shadow_texels);
    renderer_->begin_frame(f.background);
    for (const CameraView& view : f.cameras) {
        // The camera is written into the record itself, which is why it is not const. The last
        // view stays there, and same_scene ignores it.
        f.scene.camera = view;
        renderer_->draw_scene(f.scene);
    }
    // The fade darkens the camera's picture; the UI (the dialogs shown at the end of a
    // level's fade, say) stays readable over it.
    if (f.fade_opacity > 0) renderer_->draw_fade(f.fade_color, f.fade_opacity);
    // Both lists come after the fade, and the overlays after the UI so that they cover it.
    renderer_->draw_ui(f.ui);
    renderer_->draw_ui(f.overlays);
}

void Graphics::draw_frame() {
    describe_frame(frame_);
    draw_record(frame_);
    // What the back buffer holds is no longer the frame on screen.
    redraw_ = true;
}

void Graphics::render() {
    if (!def_.window_mode) return;
    describe_frame(frame_);
    const bool same =
        !redraw_ && !screenshot_pending_ && def_.skip_unchanged && same_picture(frame_, shown_);
    // Nothing is swapped here: shown_ still describes the screen, and frame_ is rebuilt next time.
    if (same) {
        ++unchanged_frames_;
        return;
    }
    draw_record(frame_);
    // The shot is taken before present(), because a buffer swap leaves the back buffer's contents
    // undefined. The notice is raised only afterwards, so it appears in a later frame and not in
    // the saved picture.
    if (screenshot_pending_) {
        // Cleared before saving, so a failed write is reported once and not retried every frame.
        screenshot_pending_ = false;
        std::string name = screenshot_name(), error;
        if (save_screenshot(name, &error)) {
            engine_.log().info("screenshot written to " + name);
            Notice::of(engine_).show("Screenshot saved: " + name);
        } else {
            engine_.log().error(error);
            Notice::of(engine_).show("Screenshot not saved: " + error);
        }
    }
    window_->present();
    ++presented_frames_;
    redraw_ = false;
    // The record just presented becomes the reference for the next comparison, and the old one is
    // handed back for describe_frame to clear and refill, without copying any list.
    std::swap(frame_, shown_);
}

}  // namespace bw
