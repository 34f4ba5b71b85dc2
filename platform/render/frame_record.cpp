/*
 * Decides whether two frames would look alike and empties a record for reuse. Graphics::render
 * describes each frame into one record, asks same_picture to compare it with the record on screen,
 * and draws only when they differ. The comparison runs from plain values through cameras and scene
 * to the two UI lists, and stops at the first difference. The static_asserts tie the helpers to
 * the structs: adding a field to one of those structs stops the build until its count, and with it
 * the comparison, is looked at again.
 */
#include "platform/render/frame_record.h"

#include <algorithm>
#include <cstddef>

namespace bw {

namespace {

// Converts to any type: counts the fields of an aggregate by how many initialise it.
struct AnyField {
    template <class T>
    operator T() const;
};

// Grows the pack by one AnyField at a time until T can no longer be brace-initialised. For a
// struct of two fields, the packs of one and two compile and three does not, so the call holding
// two Fields returns 2.
template <class T, class... Fields>
constexpr std::size_t field_count() {
    if constexpr (requires { T{Fields{}..., AnyField{}}; })
        return field_count<T, Fields..., AnyField>();
    else
        return sizeof...(Fields);
}

// A field added to one of these must be compared below; the counts catch one forgotten.
static_assert(field_count<CameraView>() == 10, "compare the new CameraView field in same_camera");
static_assert(field_count<DrawItem>() == 9, "compare the new DrawItem field in same_item");
static_assert(field_count<Billboard>() == 4, "compare the new Billboard field in same_billboard");
static_assert(field_count<DirectionalLight>() == 6, "compare the new light field in same_light");
static_assert(field_count<AmbientLight>() == 2, "compare the new ambient field in same_scene");
// Seven fields, but same_scene compares six: camera is left out because draw_record overwrites it
// from the record's cameras before each draw.
static_assert(field_count<SceneFrame>() == 7, "compare the new SceneFrame field in same_scene");
static_assert(field_count<DebugLine>() == 4, "compare the new line field in same_line");
static_assert(field_count<UiDrawList::Vertex>() == 5, "compare the new vertex field in same_list");
static_assert(field_count<UiDrawList::Batch>() == 4, "compare the new batch field in same_list");
static_assert(field_count<FrameRecord>() == 9, "compare the new field in same_picture");

bool same_matrix(const Mat4& a, const Mat4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c]) return false;
    return true;
}

bool same_camera(const CameraView& a, const CameraView& b) {
    return a.position == b.position && a.rotation == b.rotation && a.fov_y == b.fov_y &&
           a.near_plane == b.near_plane && a.far_plane == b.far_plane &&
           a.orthographic == b.orthographic && a.ortho_half_height == b.ortho_half_height &&
           a.viewport == b.viewport && a.clear == b.clear && a.clear_color == b.clear_color;
}

bool same_item(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && same_matrix(a.model, b.model) && a.color == b.color &&
           a.texture == b.texture && a.texture_offset == b.texture_offset &&
           a.texture_scale == b.texture_scale && a.lit == b.lit &&
           a.cast_shadows == b.cast_shadows && a.moving == b.moving;
}

bool same_billboard(const Billboard& a, const Billboard& b) {
    return a.position == b.position && a.size == b.size && a.color == b.color &&
           a.texture == b.texture;
}

// How long a line stays is no part of its picture.
bool same_line(const DebugLine& a, const DebugLine& b) {
    return a.from == b.from && a.to == b.to && a.color == b.color;
}

bool same_light(const DirectionalLight& a, const DirectionalLight& b) {
    return a.direction == b.direction && a.color == b.color && a.intensity == b.intensity &&
           a.shadows == b.shadows && a.shadow_distance == b.shadow_distance &&
           a.shadow_strength == b.shadow_strength;
}

// The size test has to come first: std::equal gets no end for b and would read past it if a were
// longer. Order counts, so the same elements in another order are a different picture.
template <class T, class Same>
bool same_lists(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

bool same_scene(const SceneFrame& a, const SceneFrame& b) {
    if (a.has_light != b.has_light) return false;
    // Both records agree on has_light here, so one test serves for both. Without a light, the
    // values in the light fields are ignored.
    if (a.has_light && !same_light(a.light, b.light)) return false;
    return a.ambient.sky == b.ambient.sky && a.ambient.ground == b.ambient.ground &&
           same_lists(a.items, b.items, same_item) &&
           same_lists(a.billboards, b.billboards, same_billboard) &&
           same_lists(a.lines, b.lines, same_line);
}

bool same_list(const UiDrawList& a, const UiDrawList& b) {
    auto vertex = [](const UiDrawList::Vertex& p, const UiDrawList::Vertex& q) {
        return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.color == q.color;
    };
    auto batch = [](const UiDrawList::Batch& p, const UiDrawList::Batch& q) {
        return p.texture == q.texture && p.font == q.font && p.first == q.first &&
               p.count == q.count;
    };
    // A changed texture, font or vertex range shows up in the batches before the vertices are
    // walked.
    return same_lists(a.batches(), b.batches(), batch) &&
           same_lists(a.vertices(), b.vertices(), vertex);
}

}  // namespace

// Graphics swaps its two records, so the one emptied here may hold values from an older frame.
// Each field therefore goes back to its default, including those that describe_frame and
// gather_scene set only in some cases, such as the fade and the light.
void FrameRecord::clear() {
    const SceneFrame fresh;
    drawable = {};
    shadow_texels = 0;
    background = Color::black();
    cameras.clear();
    scene.clear_lists();
    scene.camera = fresh.camera;
    scene.has_light = fresh.has_light;
    scene.light = fresh.light;
    scene.ambient = fresh.ambient;
    fade_color = Color::black();
    fade_opacity = 0;
    ui.clear();
    overlays.clear();
}

bool same_picture(const FrameRecord& a, const FrameRecord& b) {
    // Cheapest and likeliest differences first: a moving camera, a changed list length.
    if (!(a.drawable == b.drawable) || a.shadow_texels != b.shadow_texels ||
        a.background != b.background || a.fade_color != b.fade_color ||
        a.fade_opacity != b.fade_opacity)
        return false;
    // Once this passes, both camera lists have the same length, so testing a.cameras for empty
    // below speaks for b too.
    if (!same_lists(a.cameras, b.cameras, same_camera)) return false;
    // Without a camera the scene is not drawn, so what it holds does not matter.
    if (!a.cameras.empty() && !same_scene(a.scene, b.scene)) return false;
    return same_list(a.ui, b.ui) && same_list(a.overlays, b.overlays);
}

}  // namespace bw
