// GuidanceDistance: the distance to the guidance arrow's target, written beside the arrow.
// Each late step it takes the guidance arrow in play (the first LookAt on an active object
// with a target: only the level's machine and its arrow are active), writes the distance
// from the arrow to its target on the ground plane into `label` ("42 m"), and places `box`
// (a UI object with a Rect, under a canvas) on the screen `offset` reference pixels from
// the point where the main camera sees the arrow. Without an arrow, a target or a camera,
// or with the arrow behind the camera, `box` is hidden.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/graphics.h"

namespace bw {

class LookAt;

class GuidanceDistance : public Component {
public:
    Ref<GameObject> box;
    Ref<Text> label;
    Vec2 offset{34, 0};  ///< reference pixels right of and below the arrow's point
    float metres = 0;    ///< the distance shown (run time)

    /// The guidance arrow in play, or nullptr.
    LookAt* arrow() const;
    /// "42 m" for 41.6 metres; "0 m" at the target.
    static std::string distance_text(float metres);

    static void describe(Describe<GuidanceDistance>& d);

protected:
    void late_update() override;
};

}  // namespace bw
