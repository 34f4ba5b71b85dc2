// TrafficWorking: on a traffic vehicle that drives round its route (a NavAgent sent from
// waypoint to waypoint by a PathMover, both on its object). While the player's machine
// (tagged "Maincar") is inside its trigger volume, in front of it, the vehicle stands with
// its wheels still; when the machine leaves, it drives on at speed 5.
//
// Fields: currentpoint (the route's waypoint index when it last stopped or went on), wheels
// (the WheelRotation spinners of its visible wheels).
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class WheelRotation;

class TrafficWorking : public Component {
public:
    int currentpoint = 0;
    std::vector<Ref<WheelRotation>> wheels;

    static constexpr float kDrivingSpeed = 5;

    static void describe(Describe<TrafficWorking>& d);

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void drive(bool on);
};

}  // namespace bw
