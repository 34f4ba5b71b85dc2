// Animation: clips of keyframed curves on an object and its children, played in game time.
//
// A clip has a length, an optional loop, curves and events. A curve names a child by a
// path relative to the animated object ("." or "./Child/Grandchild") and one property:
// localPosition, localEulerAngles or localScale (whole [x, y, z] or one coordinate,
// "localPosition.x"), or the UI colour of the child's Image or Text ("Image.color",
// "Text.color.a"). Keys are linear between points and hold the first and last value
// outside them. An event runs its binding once each time the clip's time reaches it.
//
//     { "type": "Animation", "playAutomatically": false,
//       "clips": [ { "name": "up", "length": 0.5,
//                    "curves": [ { "path": ".", "property": "localScale",
//                                  "keys": [[0, [1, 1, 1]], [0.5, [1.2, 1.2, 1]]] } ],
//                    "events": [ { "time": 0.5, "binding": { ... } } ] } ] }
//
// Play(name) starts a clip from its beginning (replacing the one playing) and applies its
// first pose at once; the clip advances in the late step of each following frame by the
// frame's game time, so time scale 0 holds it. A clip without loop ends on its last pose
// and stops; a looping one wraps. Stop() leaves the pose where it is. Disabling the
// component stops it; playAutomatically plays the first clip whenever it is enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace bw {

/// One key of a curve: a time in seconds and a value of 1, 3 or 4 numbers.
struct AnimationKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    int count = 0;  ///< how many numbers the value has
};

/// [time, value] with value a number, [x, y, z] or [r, g, b(, a)].
template <>
struct Codec<AnimationKey> {
    static bool read(const Value& v, AnimationKey& out, ReadContext& ctx);
    static Value write(const AnimationKey& k);
};

struct AnimationCurve {
    std::string path = ".";
    std::string property;
    std::vector<AnimationKey> keys;
    static void describe(Describe<AnimationCurve>& d);
};

struct AnimationEvent {
    float time = 0;
    Binding binding;
    static void describe(Describe<AnimationEvent>& d);
};

struct AnimationClip {
    std::string name;
    float length = -1;  ///< seconds; when not given, the time of its last key or event
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    static void describe(Describe<AnimationClip>& d);
    /// The clip's length in seconds (the authored one, or the last key or event time).
    float duration() const;
};

class Animation : public Component {
public:
    bool playAutomatically = true;
    std::vector<AnimationClip> clips;

    /// Starts the named clip from its beginning; a missing clip logs one line. Nothing
    /// plays while the component is disabled or its object hidden.
    void Play(std::string name);
    /// Starts the first clip (nothing when there is none).
    void Play();
    /// Stops the clip playing; the animated values stay as they are.
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    /// Name of the clip playing (empty when none).
    std::string clip() const;
    /// Seconds into the clip playing (within one cycle of a looping clip).
    float clip_time() const { return static_cast<float>(time_); }
    const AnimationClip* find_clip(std::string_view name) const;

    static void describe(Describe<Animation>& d);
    std::string validate() const override;

protected:
    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    struct Target {
        Ref<GameObject> object;
        Vec3 euler;  // kept while playing, so one-coordinate rotation curves do not flip
        bool euler_dirty = false;
    };
    struct Bound {
        int curve = 0;
        int target = -1;  // index in targets_, -1 when the path no longer resolves
    };

    void start_clip(int index);
    void sample(const AnimationClip& c, float t);
    /// Runs the events with time in (from, to], or [from, to] when `inclusive`. False when
    /// an event changed what plays.
    bool fire(const AnimationClip& c, double from, double to, bool inclusive);

    int playing_ = -1;
    double time_ = 0;
    uint64_t start_frame_ = 0;
    uint64_t generation_ = 0;  // rises with every start and stop
    std::vector<Target> targets_;
    std::vector<Bound> bound_;
};

}  // namespace bw
