// WrongWayDetector: a trigger volume along a route whose forward axis is the route's
// direction. While a body stays in it, the warning shows and Constants.wrongwaycheck is
// set when the body's forward axis points more than 90 degrees away from the route's;
// otherwise (sideways included) both are cleared. The flag keeps its value afterwards.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class WrongWayDetector : public Component {
public:
    bool isVisited = false;  ///< set at start, not read
    float direction = 0;     ///< the last alignment: dot product of the two forward axes
    Ref<GameObject> wrongway;

    static void describe(Describe<WrongWayDetector>& d);

    void on_trigger_stay(Collider& other) override;

protected:
    void on_start() override;
};

}  // namespace bw
