/*
 * Checks a camera's settings, picks the main camera and converts points between the world and the
 * viewport. Both conversions use the half height and half width of the view at the point's depth,
 * so each undoes the other. view() copies the pose and settings into the form the renderer takes.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"

namespace bw {

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

std::string Camera::validate() const {
    // The negated range test also refuses NaN. At 180 degrees the half angle would be 90, where
    // the tangent used below has no finite value.
    if (!(fieldOfView > 0 && fieldOfView < 180))
        return "fieldOfView " + std::to_string(fieldOfView) + " is not between 0 and 180 degrees";
    if (!(nearClipPlane > 0)) return "nearClipPlane must be above 0";
    if (!(farClipPlane > nearClipPlane)) return "farClipPlane must be beyond nearClipPlane";
    if (clearFlags != "color" && clearFlags != "depth" && clearFlags != "nothing")
        return "clearFlags is \"color\", \"depth\" or \"nothing\", not \"" + clearFlags + "\"";
    // A perspective camera may hold any orthographicSize, since only orthographic views use it.
    if (orthographic && !(orthographicSize > 0)) return "orthographicSize must be above 0";
    return {};
}

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    // The strict > keeps the first camera found when depths are equal.
    for (Camera* c : world.find_components<Camera>())
        if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Camera* Camera::main() {
    return Engine::has_current() ? main(Engine::current().world()) : nullptr;
}

float Camera::aspect() const {
    const Engine& e = engine();
    // A screen of zero height gives 1 instead of a division by zero.
    return e.screen_height() > 0
               ? static_cast<float>(e.screen_width()) / static_cast<float>(e.screen_height())
               : 1.0f;
}

Vec3 Camera::viewport_point_to_world(Vec3 p) const {
    // Half the view's height at distance z. With a field of view of 60 and z = 10 it is 10 ×
    // tan(30°), about 5.77 m; an orthographic view has the same height at every distance.
    float half_h = orthographic ? orthographicSize : p.z * std::tan(0.5f * fieldOfView * kDegToRad);
    float half_w = half_h * aspect();
    // Maps 0..1 to -1..1 before scaling, so 0.5 lies on the view axis and 1 on the right or top
    // edge.
    Vec3 local{(p.x * 2 - 1) * half_w, (p.y * 2 - 1) * half_h, p.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    float half_h =
        orthographic ? orthographicSize : local.z * std::tan(0.5f * fieldOfView * kDegToRad);
    float half_w = half_h * aspect();
    // A perspective point level with the camera has no projection, so it reads as the centre and
    // the divisions below are skipped.
    if (std::fabs(half_h) < 1e-12f) return {0.5f, 0.5f, local.z};
    return {local.x / half_w * 0.5f + 0.5f, local.y / half_h * 0.5f + 0.5f, local.z};
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fov_y = fieldOfView;
    v.near_plane = nearClipPlane;
    v.far_plane = farClipPlane;
    v.orthographic = orthographic;
    v.ortho_half_height = orthographicSize;
    // Strings other than "depth" and "nothing" clear both colour and depth.
    v.clear = clearFlags == "depth"     ? ClearMode::DepthOnly
              : clearFlags == "nothing" ? ClearMode::Nothing
                                        : ClearMode::ColorAndDepth;
    v.clear_color = clearColor;
    return v;
}

}  // namespace bw
