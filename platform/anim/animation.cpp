/*
 * Turns clip data into changing transforms and colours. Codec and describe functions bring clips
 * in from scene data, and validate reports the first mistake in them. Starting a clip resolves its
 * curve paths once into targets_ and bound_; late_update then moves time_ forward, has sample
 * write the pose and fire run the events passed. Events may call back into Play or Stop, so
 * generation_ is raised by both, and code that has just run events must check it before touching
 * the playing state again.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/graphics.h"

namespace bw {

namespace {

/// What a curve's property names: a transform vector or a UI colour, whole or one part.
struct Property {
    enum class Kind { position, euler, scale, image_color, text_color } kind = Kind::position;
    int part = -1;  ///< coordinate or colour channel; -1 for the whole value
    bool is_color() const { return kind == Kind::image_color || kind == Kind::text_color; }
    /// Numbers a key's value must have: 1 for a part, 3 for a vector, 3 or 4 for a colour.
    bool takes(int count) const {
        if (part >= 0) return count == 1;
        return is_color() ? (count == 3 || count == 4) : count == 3;
    }
};

// Splits a property name into a kind and a part: "localPosition.y" gives position and 1,
// "Image.color.a" gives image_color and 3, a bare name gives part -1. An unknown letter such as
// "localPosition.w" fails, and out may then be partly written.
bool parse_property(std::string_view s, Property& out) {
    struct Base {
        std::string_view name;
        Property::Kind kind;
        std::string_view parts;
    };
    // The position of a letter in parts becomes the part index, so its order must match part_of
    // below.
    static constexpr Base kBases[] = {
        {"localPosition", Property::Kind::position, "xyz"},
        {"localEulerAngles", Property::Kind::euler, "xyz"},
        {"localScale", Property::Kind::scale, "xyz"},
        {"Image.color", Property::Kind::image_color, "rgba"},
        {"Text.color", Property::Kind::text_color, "rgba"},
    };
    for (const Base& b : kBases) {
        if (s.substr(0, b.name.size()) != b.name) continue;
        std::string_view rest = s.substr(b.name.size());
        out.kind = b.kind;
        if (rest.empty()) {
            out.part = -1;
            return true;
        }
        if (rest.size() == 2 && rest[0] == '.') {
            size_t i = b.parts.find(rest[1]);
            if (i == std::string_view::npos) return false;
            out.part = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

/// The object a curve path names: "." is the animated object, "./A/B" and "A/B" its
/// descendants.
GameObject* resolve_path(GameObject& self, std::string_view path) {
    if (path == "." || path.empty()) return &self;
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    Transform* t = self.transform().find(path);
    return t ? &t->game_object() : nullptr;
}

/// The curve's value at time t, linear between keys, held outside them.
void evaluate(const AnimationCurve& c, float t, float out[4]) {
    // Needs at least one key, in order of time; sample skips empty curves before calling this.
    const auto& k = c.keys;
    if (t <= k.front().time) {
        std::copy(k.front().value, k.front().value + 4, out);
        return;
    }
    if (t >= k.back().time) {
        std::copy(k.back().value, k.back().value + 4, out);
        return;
    }
    // Finds the first key later than t; the two checks above ensure that it exists and has a key
    // before it. With keys at 0 and 0.5, t = 0.25 gives f = 0.5. Where two inner keys share a
    // time, the later one becomes a, which makes a clean jump.
    auto next = std::upper_bound(
        k.begin(), k.end(), t, [](float time, const AnimationKey& key) { return time < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i)
        out[i] = lerpf(a.value[i], b.value[i], f);
}

float& part_of(Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
float& part_of(Color& c, int i) {
    return i == 0 ? c.r : (i == 1 ? c.g : (i == 2 ? c.b : c.a));
}

void write_vector(Vec3& v, int part, const float value[4]) {
    if (part >= 0) {
        part_of(v, part) = value[0];
    } else {
        v = {value[0], value[1], value[2]};
    }
}

void write_color(Color& c, int part, int count, const float value[4]) {
    if (part >= 0) {
        part_of(c, part) = value[0];
        return;
    }
    c.r = value[0];
    c.g = value[1];
    c.b = value[2];
    // A three-number colour leaves the alpha as it was.
    if (count == 4) c.a = value[3];
}

// Prefers the first enabled component, falls back to the first of any, and gives null when the
// object has none.
template <class T>
T* enabled_or_first(GameObject& o) {
    T* first = nullptr;
    for (T* c : o.get_components<T>()) {
        if (c->enabled()) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace

// --- Keys, curves, events and clips as scene data ------------------------------------

bool Codec<AnimationKey>::read(const Value& v, AnimationKey& out, ReadContext& ctx) {
    const char* what = "a key [time, value] (value: a number, [x, y, z] or [r, g, b, a])";
    if (!v.is_array() || v.size() != 2 || !v.as_array()[0].is_number())
        return ctx.expected(what, v);
    // The time's sign and order are not checked here, because order needs the neighbouring keys;
    // validate does both.
    out.time = static_cast<float>(v.as_array()[0].as_number());
    const Value& value = v.as_array()[1];
    if (value.is_number()) {
        out.value[0] = static_cast<float>(value.as_number());
        out.count = 1;
        return true;
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return ctx.expected(what, v);
    if (!read_floats(value, out.value, 3, 4, what, ctx)) return false;
    // The count is kept because it tells [r, g, b] from [r, g, b, a], and a lone number from a
    // vector, both in validate and when writing back.
    out.count = static_cast<int>(value.size());
    return true;
}

Value Codec<AnimationKey>::write(const AnimationKey& k) {
    Value value;
    // Mirrors read: a count of 1 becomes a bare number, not an array of one, which read would
    // reject.
    if (k.count == 1) {
        value = Value(k.value[0]);
    } else {
        Value::Array a;
        for (int i = 0; i < k.count; ++i)
            a.push_back(Value(k.value[i]));
        value = Value(std::move(a));
    }
    return Value(Value::Array{Value(k.time), std::move(value)});
}

void AnimationCurve::describe(Describe<AnimationCurve>& d) {
    d.field("path", &AnimationCurve::path)
        .field("property", &AnimationCurve::property)
        .field("keys", &AnimationCurve::keys);
}

void AnimationEvent::describe(Describe<AnimationEvent>& d) {
    d.field("time", &AnimationEvent::time).field("binding", &AnimationEvent::binding);
}

void AnimationClip::describe(Describe<AnimationClip>& d) {
    d.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop)
        .field("curves", &AnimationClip::curves)
        .field("events", &AnimationClip::events);
}

float AnimationClip::duration() const {
    // An authored length wins even when it is 0 or shorter than the keys; only a negative one is
    // derived. Keys ending at 0.5 with an event at 0.8 give 0.8.
    if (length >= 0) return length;
    float last = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    // Events need not be in order of time, so all are scanned, while a curve's last key is its
    // latest.
    for (const AnimationEvent& e : events)
        last = std::max(last, e.time);
    return last;
}

// --- The component -------------------------------------------------------------------

void Animation::describe(Describe<Animation>& d) {
    // Play is overloaded, so each cast selects one signature; both are registered under the same
    // name.
    d.field("playAutomatically", &Animation::playAutomatically)
        .field("clips", &Animation::clips)
        .read_only("isPlaying", &Animation::isPlaying)
        .read_only("clip", &Animation::clip)
        .method("Play", static_cast<void (Animation::*)(std::string)>(&Animation::Play))
        .method("Play", static_cast<void (Animation::*)()>(&Animation::Play))
        .method("Stop", &Animation::Stop);
}

std::string Animation::validate() const {
    // Returns the first problem found, with its clip, curve and key numbers counted from 0, or an
    // empty string when there is none.
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = clips[i];
        std::string where = "clip " + std::to_string(i) + " \"" + c.name + "\"";
        if (c.name.empty()) return where + ": a clip needs a name";
        // Play looks clips up by name and takes the first match, so a second clip of the same name
        // could not be reached that way.
        for (size_t j = 0; j < i; ++j)
            if (clips[j].name == c.name) return where + ": two clips have that name";
        for (size_t k = 0; k < c.curves.size(); ++k) {
            const AnimationCurve& curve = c.curves[k];
            std::string at = where + ", curve " + std::to_string(k) + ": ";
            Property p;
            // The parsed property decides which component the target needs and how many numbers
            // its keys take, so it comes before those checks.
            if (!parse_property(curve.property, p))
                return at + "unknown property \"" + curve.property +
                       "\" (localPosition, localEulerAngles, localScale, Image.color, "
                       "Text.color, or one part of them: localPosition.x, Image.color.a)";
            GameObject* target = resolve_path(game_object(), curve.path);
            if (!target) return at + "no object at path \"" + curve.path + "\"";
            if (p.kind == Property::Kind::image_color && !target->get_component<Image>())
                return at + "\"" + target->path() + "\" has no Image";
            if (p.kind == Property::Kind::text_color && !target->get_component<Text>())
                return at + "\"" + target->path() + "\" has no Text";
            if (curve.keys.empty()) return at + "a curve needs at least one key";
            for (size_t n = 0; n < curve.keys.size(); ++n) {
                const AnimationKey& key = curve.keys[n];
                std::string kat = at + "key " + std::to_string(n) + ": ";
                // "localScale" needs three numbers in each key and "localScale.x" exactly one.
                if (!p.takes(key.count))
                    return kat + (p.part >= 0    ? "expected a number for " + curve.property
                                  : p.is_color() ? "expected [r, g, b] or [r, g, b, a]"
                                                 : "expected [x, y, z]");
                if (key.time < 0) return kat + "a key's time is 0 or more";
                // Equal times are allowed and make a jump; a decreasing time would break the
                // binary search in evaluate.
                if (n > 0 && key.time < curve.keys[n - 1].time)
                    return kat + "keys go in order of time";
            }
        }
        for (size_t k = 0; k < c.events.size(); ++k)
            if (c.events[k].time < 0)
                return where + ", event " + std::to_string(k) + ": an event's time is 0 or more";
    }
    return {};
}

const AnimationClip* Animation::find_clip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::string Animation::clip() const {
    return playing_ >= 0 ? clips[static_cast<size_t>(playing_)].name : std::string();
}

void Animation::Play(std::string name) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) {
            start_clip(static_cast<int>(i));
            return;
        }
    debug_log().warning("Animation on \"" + game_object().path() + "\": no clip \"" + name + "\"");
}

void Animation::Play() {
    if (!clips.empty()) start_clip(0);
}

void Animation::Stop() {
    // Raising the generation tells a fire call further up the stack that its clip is over. The
    // clip data itself is not touched, so that call's references stay valid.
    playing_ = -1;
    ++generation_;
    targets_.clear();
    bound_.clear();
}

void Animation::on_enable() {
    if (playAutomatically) Play();
}

void Animation::on_disable() {
    Stop();
}

void Animation::start_clip(int index) {
    // Like every running behaviour, an animation plays only on a shown object.
    if (!is_active_and_enabled()) return;
    // All playing state is replaced before any event can run, so an event that calls Play or Stop
    // finds it complete.
    ++generation_;
    playing_ = index;
    time_ = 0;
    // Remembered so that late_update does not advance the clip in the frame that started it.
    start_frame_ = engine().time().frame_count();
    const AnimationClip& c = clips[static_cast<size_t>(index)];
    targets_.clear();
    bound_.clear();
    for (size_t i = 0; i < c.curves.size(); ++i) {
        // A path that does not resolve keeps target -1, and sample passes over that curve while
        // the others play.
        Bound b{static_cast<int>(i), -1};
        if (GameObject* o = resolve_path(game_object(), c.curves[i].path)) {
            // Curves on the same object share one Target, so separate curves for
            // localEulerAngles.x and .y build up a single rotation.
            auto it = std::find_if(targets_.begin(), targets_.end(),
                                   [o](const Target& t) { return t.object.get() == o; });
            if (it == targets_.end()) {
                targets_.push_back({Ref<GameObject>(o), o->transform().local_euler_angles()});
                it = targets_.end() - 1;
            }
            // An index rather than a pointer, since targets_ may move its elements as it grows.
            b.target = static_cast<int>(it - targets_.begin());
        }
        bound_.push_back(b);
    }
    // The pose comes first, so events at time 0 see it applied. Firing is last because such an
    // event may start another clip, and nothing here may overwrite that.
    sample(c, 0);
    fire(c, 0, 0, true);
}

void Animation::sample(const AnimationClip& c, float t) {
    float value[4];
    for (const Bound& b : bound_) {
        if (b.target < 0) continue;
        Target& target = targets_[static_cast<size_t>(b.target)];
        GameObject* o = target.object.get();
        // The object may have been destroyed since the clip started, as targets are resolved only
        // then.
        if (!o || o->is_destroyed()) continue;
        const AnimationCurve& curve = c.curves[static_cast<size_t>(b.curve)];
        if (curve.keys.empty()) continue;
        Property p;
        if (!parse_property(curve.property, p)) continue;
        evaluate(curve, t, value);
        Transform& tf = o->transform();
        switch (p.kind) {
            case Property::Kind::position: {
                // Starts from the current vector, so a curve for one coordinate keeps the other
                // two, including changes made by earlier curves.
                Vec3 v = tf.local_position();
                write_vector(v, p.part, value);
                tf.set_local_position(v);
                break;
            }
            case Property::Kind::scale: {
                Vec3 v = tf.local_scale();
                write_vector(v, p.part, value);
                tf.set_local_scale(v);
                break;
            }
            case Property::Kind::euler:
                // Gathered in the target's own angles and written once after all curves. Reading
                // angles back from the transform could return a different but equivalent triple,
                // which would spoil a one-coordinate curve.
                write_vector(target.euler, p.part, value);
                target.euler_dirty = true;
                break;
            case Property::Kind::image_color:
                // The first key's count decides for the whole curve whether alpha is written.
                if (Image* im = enabled_or_first<Image>(*o))
                    write_color(im->color, p.part, curve.keys.front().count, value);
                break;
            case Property::Kind::text_color:
                if (Text* tx = enabled_or_first<Text>(*o))
                    write_color(tx->color, p.part, curve.keys.front().count, value);
                break;
        }
    }
    for (Target& target : targets_) {
        if (!target.euler_dirty) continue;
        target.euler_dirty = false;
        if (GameObject* o = target.object.get())
            o->transform().set_local_euler_angles(target.euler);
    }
}

bool Animation::fire(const AnimationClip& c, double from, double to, bool inclusive) {
    // Compared after each event, since any binding can reach Play or Stop on this component.
    const uint64_t generation = generation_;
    for (const AnimationEvent& e : c.events) {
        const double t = e.time;
        // Leaving out the start makes neighbouring steps meet without overlap: an event at 0.5
        // runs in the step 0.4 to 0.5 and not in 0.5 to 0.6. Events within one step run in list
        // order, not time order.
        if (!(inclusive ? t >= from : t > from) || t > to) continue;
        bw::invoke(e.binding);
        // The call may have started another clip, stopped this one or destroyed us.
        if (generation_ != generation || is_destroyed()) return false;
    }
    return true;
}

void Animation::late_update() {
    if (playing_ < 0 || start_frame_ == engine().time().frame_count()) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    const double length = c.duration();
    double from = time_;
    double to = from + static_cast<double>(time().delta());
    // A looping clip of zero length also goes this way, since wrapping by 0 would make no
    // progress; it holds its pose and stops.
    if (!c.loop || length <= 0) {
        if (to < length) {
            // Time and pose are settled before the events run, and nothing follows them, so an
            // event is free to change what plays.
            time_ = to;
            sample(c, static_cast<float>(to));
            fire(c, from, to, false);
            return;
        }
        // Clamped to the end, so a long frame still lands exactly on the last pose, and events
        // placed beyond the length do not run.
        time_ = length;
        sample(c, static_cast<float>(length));
        const uint64_t generation = generation_;
        // If an event started another clip, fire returns false and the Stop below is not reached,
        // so the new clip goes on playing.
        if (!fire(c, from, length, false)) return;
        if (generation_ == generation) Stop();
        return;
    }
    // A loop: each pass over the end runs the events up to the end, then those at 0.
    for (int wraps = 0; to >= length && wraps < 1000; ++wraps) {
        // With length 0.5, time 0.4 and a step of 0.25, to is 0.65: events in (0.4, 0.5] run, to
        // becomes 0.15, events at 0 run, and the code after the loop covers (0, 0.15].
        if (!fire(c, from, length, false)) return;
        to -= length;
        from = 0;
        if (!fire(c, 0, 0, true)) return;
    }
    // Reached only when the cap of 1000 passes was hit: the remaining whole cycles are dropped
    // without running their events, and the time still falls within the clip.
    if (to >= length) to = std::fmod(to, length);
    time_ = to;
    // The pose is written once, for the final time, however many times the clip wrapped in this
    // frame.
    sample(c, static_cast<float>(to));
    fire(c, from, to, false);
}

}  // namespace bw
