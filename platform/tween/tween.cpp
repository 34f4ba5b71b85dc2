/*
 * Advances timed one-axis moves, kept as a list of records that late_step walks once per call. The
 * static starters find the engine's Tweens, which appends a record and returns a handle. Record
 * and handle share one TweenState, so cancelling through the handle or through stop only sets
 * flags there. A record leaves the list later, in the erase that follows the walk in late_step.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <utility>

namespace bw {

namespace {
float& axis_of(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

float ease(Ease e, float t) {
    t = clamp01(t);
    switch (e) {
        case Ease::linear:
            return t;
        case Ease::in_out:
            // Half a cosine wave: t 0.25 gives about 0.146, 0.5 gives 0.5 and 0.75 gives about
            // 0.854.
            return 0.5f - 0.5f * std::cos(kPi * t);
    }
    return t;
}

void TweenHandle::cancel() {
    // A tween that already ended keeps cancelled false, so the flag tells a cancel from a normal
    // end.
    if (state_ && !state_->done) {
        state_->cancelled = true;
        state_->done = true;
    }
}

Tweens& Tweens::of(Engine& engine) {
    if (Tweens* t = engine.find<Tweens>()) return *t;
    return engine.add(std::make_unique<Tweens>(engine));
}

TweenHandle Tweens::move_local(GameObject& object, int axis, float to, float seconds,
                               GameObject* notify, std::string method, Ease e) {
    BW_ASSERT(axis >= 0 && axis <= 2);
    Running r;
    r.object = Ref<GameObject>(&object);
    r.notify = Ref<GameObject>(notify);
    r.method = std::move(method);
    r.state = std::make_shared<TweenState>();
    r.axis = axis;
    Vec3 p = object.transform().local_position();
    r.from = axis_of(p, axis);
    r.to = to;
    // Zero, negative and NaN durations become 0, so the first step ends the move and never reaches
    // the division by duration.
    r.duration = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    r.start_frame = engine_.time().frame_count();
    r.ease = e;
    // Taken before the push, because moving r into the list empties r.state.
    TweenHandle handle(r.state);
    tweens_.push_back(std::move(r));
    return handle;
}

// Checks the flags rather than the list size, since ended records stay listed until the next late
// step.
size_t Tweens::running_count() const {
    size_t n = 0;
    for (const Running& r : tweens_)
        n += r.state->done ? 0 : 1;
    return n;
}

void Tweens::stop(const GameObject& object) {
    for (Running& r : tweens_)
        if (r.object.get() == &object) TweenHandle(r.state).cancel();
}

void Tweens::late_step() {
    const Time& time = engine_.time();
    const double dt = static_cast<double>(time.delta());
    // Completion messages go out after the pass: a receiver may start or cancel tweens.
    std::vector<std::pair<Ref<GameObject>, std::string>> finished;
    for (Running& r : tweens_) {
        if (r.state->done) continue;
        GameObject* object = r.object.get();
        if (!object || object->is_destroyed()) {
            r.state->done = true;
            continue;
        }
        // Skipping before elapsed grows means waiting uses up none of the duration.
        if (r.start_frame == time.frame_count() || !object->active_in_hierarchy()) continue;
        r.elapsed += dt;
        const bool ends = r.elapsed >= r.duration;
        Transform& t = object->transform();
        // Reads the position afresh, so changes made to the other two axes meanwhile are kept.
        Vec3 p = t.local_position();
        // The last step writes the target value itself, so the move ends on it exactly.
        axis_of(p, r.axis) =
            ends ? r.to
                 : lerpf(r.from, r.to, ease(r.ease, static_cast<float>(r.elapsed / r.duration)));
        t.set_local_position(p);
        if (ends) {
            r.state->done = true;
            if (!r.method.empty()) finished.emplace_back(r.notify, r.method);
        }
    }
    // Erased before any message goes out, so tweens that receivers start are added to an already
    // tidied list.
    std::erase_if(tweens_, [](const Running& r) { return r.state->done; });
    // Targets are checked one at a time here, as an earlier message may have destroyed a later
    // target.
    for (auto& [target, method] : finished)
        if (GameObject* o = target.get(); o && !o->is_destroyed()) o->send_message(method);
}

TweenHandle Tween::move_local_x(GameObject& object, float to, float seconds, GameObject* notify,
                                std::string method, Ease e) {
    return Tweens::of(object.world().engine())
        .move_local(object, 0, to, seconds, notify, std::move(method), e);
}

TweenHandle Tween::move_local_y(GameObject& object, float to, float seconds, GameObject* notify,
                                std::string method, Ease e) {
    return Tweens::of(object.world().engine())
        .move_local(object, 1, to, seconds, notify, std::move(method), e);
}

TweenHandle Tween::move_local_z(GameObject& object, float to, float seconds, GameObject* notify,
                                std::string method, Ease e) {
    return Tweens::of(object.world().engine())
        .move_local(object, 2, to, seconds, notify, std::move(method), e);
}

void Tween::stop(GameObject& object) {
    Tweens::of(object.world().engine()).stop(object);
}

}  // namespace bw
