// What the tool-joint handlers and drivers share: the on-screen tool sliders, found by
// their fixed object names when needed, and the machine-joint sound.
//
// A tool slider rests at 0.5; above it means one direction of its joint, below the other,
// and exactly 0.5 no motion. A handler or driver looks its slider up by name at the moment
// it needs it (the first active object of that name that is a slider), so the control sets of
// several machines may carry sliders of the same names as long as one set is shown at a time.
#pragma once

#include <string_view>

#include "platform/core/describe.h"

namespace bw {

class Slider;
class SoundManager;

namespace tool {

inline constexpr float kRest = 0.5f;

/// The Slider of the active object named `name`, or nullptr.
Slider* find_slider(World& world, std::string_view name);
/// Value of the named slider; the rest value when there is none.
float slider_value(World& world, std::string_view name);
/// Puts the named slider back to rest (its onValueChanged runs as for any change).
void recentre(World& world, std::string_view name);
/// The signed deflection of a slider value: -1 at the low end, 0 at rest, +1 at the high end.
inline float deflection(float v) {
    return v + v - 1;
}
/// Starts the machine-joint sound (the manager's working sound). A press while that sound
/// already plays lets it play on, so a press bound to a slider's drag does not restart it.
void start_joint_sound(SoundManager* sound);
/// Stops the machine-joint sound.
void stop_joint_sound(SoundManager* sound);

}  // namespace tool
}  // namespace bw
