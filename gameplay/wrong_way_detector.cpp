/*
 * On each trigger-stay call the two headings are compared and the result goes to the warning
 * object and a static flag.
 */
#include "gameplay/wrong_way_detector.h"

#include "gameplay/constants.h"
#include "platform/physics/collider.h"

namespace bw {

void WrongWayDetector::describe(Describe<WrongWayDetector>& d) {
    d.field("isVisited", &WrongWayDetector::isVisited)
        .field("direction", &WrongWayDetector::direction)
        .field("wrongway", &WrongWayDetector::wrongway);
}

void WrongWayDetector::on_start() {
    isVisited = true;
}

void WrongWayDetector::on_trigger_stay(Collider& other) {
    direction = dot(other.game_object().transform().forward(), transform().forward());
    // For unit axes, 60 degrees apart gives 0.5 and is accepted, while 120 degrees gives -0.5 and
    // is wrong.
    const bool wrong = direction < 0;
    set_active(wrongway, wrong);
    Constants::wrongwaycheck = wrong;
}

}  // namespace bw
