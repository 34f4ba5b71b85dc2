/*
 * Keeps a distance label beside the guidance arrow. Each late update picks the arrow, projects its
 * position through the main camera, measures the way to its target and converts the projected
 * point into canvas coordinates for the box. If a step before the measuring fails, the box is
 * hidden and metres keeps its last value.
 */
#include "gameplay/guidance_distance.h"

#include <cmath>

#include "gameplay/look_at.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bw {

void GuidanceDistance::describe(Describe<GuidanceDistance>& d) {
    d.field("box", &GuidanceDistance::box)
        .field("label", &GuidanceDistance::label)
        .field("offset", &GuidanceDistance::offset)
        .field("metres", &GuidanceDistance::metres);
}

std::string GuidanceDistance::distance_text(float metres) {
    // The negated test also turns NaN into 0, which metres <= 0 would let through to lround.
    if (!(metres > 0)) metres = 0;
    return std::to_string(static_cast<long>(std::lround(metres))) + " m";
}

LookAt* GuidanceDistance::arrow() const {
    for (LookAt* a : world().find_components<LookAt>())
        if (a->target && a->is_active_and_enabled()) return a;
    return nullptr;
}

void GuidanceDistance::late_update() {
    GameObject* shown = box.get();
    if (!shown) return;
    LookAt* a = arrow();
    Camera* camera = Camera::main(world());
    RectTransform* rect = shown->get_component<RectTransform>();
    Vec3 seen;
    if (a && camera && rect) seen = camera->world_to_viewport_point(a->transform().position());
    // seen is only filled when arrow, camera and rect exist; the tests before seen.z cover the
    // other cases.
    if (!a || !camera || !rect || seen.z <= 0) {
        if (shown->active_self()) shown->set_active(false);
        return;
    }
    const Vec3 from = a->transform().position(), to = a->target->position();
    // Height is left out: an arrow at (0, 5, 0) and a target at (3, 0, 4) give 5.
    metres = std::hypot(to.x - from.x, to.z - from.z);
    if (Text* t = label.get()) t->text = distance_text(metres);
    // The arrow's point on the screen, in the reference pixels of the canvas (its safe area
    // from the top-left), with the box's anchor at the canvas's top-left.
    UI& ui = UI::of(engine());
    const ScreenRect area = ui.safe_area_for(engine().screen_width(), engine().screen_height());
    const float scale = Canvas::scale_for(area.w, area.h);
    if (scale <= 0) return;
    const float px = seen.x * static_cast<float>(engine().screen_width());
    // Viewport y grows upwards and canvas y downwards, hence the flip: seen.y 0.75 on a 1000 pixel
    // high screen gives 250.
    const float py = (1.0f - seen.y) * static_cast<float>(engine().screen_height());
    rect->anchor = RectAnchor{{0, 0}, {0, 0}};
    rect->pos = {(px - area.x) / scale + offset.x, (py - area.y) / scale + offset.y};
    // Shown only after placing, so the box doesn't appear at its old position first.
    if (!shown->active_self()) shown->set_active(true);
}

}  // namespace bw
