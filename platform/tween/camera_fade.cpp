#include "platform/tween/camera_fade.h"

namespace bw {

CameraFade& CameraFade::of(Engine& engine) {
    if (CameraFade* f = engine.find<CameraFade>()) return *f;
    return engine.add(std::make_unique<CameraFade>(engine));
}

bool CameraFade::has_overlay() const {
    const GameObject* o = overlay_.get();
    return o && !o->is_destroyed();
}

void CameraFade::add_overlay() {
    if (has_overlay()) return;
    // A hidden object of the current scene stands for the overlay: the scene's end takes
    // it, so a new scene starts without one.
    GameObject& o = engine_.world().create_object("Camera fade overlay");
    o.set_hidden(true);
    overlay_ = Ref<GameObject>(&o);
    opacity_ = 0;
    fading_ = false;
}

void CameraFade::remove_overlay() {
    if (GameObject* o = overlay_.get(); o && !o->is_destroyed()) engine_.world().destroy(o);
    overlay_.reset();
    opacity_ = 0;
    fading_ = false;
}

void CameraFade::fade_to(float opacity, float seconds) {
    add_overlay();
    from_ = opacity_;
    to_ = opacity;
    duration_ = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    elapsed_ = 0;
    start_frame_ = engine_.time().frame_count();
    fading_ = true;
}

void CameraFade::fade_from(float from, float to, float seconds) {
    add_overlay();
    opacity_ = from;
    fade_to(to, seconds);
}

void CameraFade::late_step() {
    if (!has_overlay()) {
        fading_ = false;
        return;
    }
    const Time& time = engine_.time();
    // A fade started during this frame first moves in the next one.
    if (!fading_ || start_frame_ == time.frame_count()) return;
    elapsed_ += static_cast<double>(time.delta());
    if (elapsed_ >= duration_) {
        opacity_ = to_;
        fading_ = false;
        return;
    }
    opacity_ = lerpf(from_, to_, static_cast<float>(elapsed_ / duration_));
}

}  // namespace bw
