// Small motion and debug components placed on decorative and test objects.
//
// Rotate                 turns its object about its local forward (Z) axis, `speed` deg/s.
// DrawDebugRay           a red diagnostic ray, 1000 units along forward, in debug view.
// DetectColliderforspeed fields only, no behaviour.
// coinRotate             no fields, no behaviour.
#pragma once

#include "platform/core/describe.h"
#include "platform/physics/physics_system.h"

namespace bw {

class Rotate : public Component {
public:
    float speed = 0;
    static void describe(Describe<Rotate>& d);

protected:
    void update() override;
};

class DrawDebugRay : public Component {
public:
    Ref<GameObject> projectile;
    Ref<Transform> position;
    static void describe(Describe<DrawDebugRay>& d);

protected:
    void update() override;
};

class DetectColliderforspeed : public Component {
public:
    RaycastHit hit;
    float distanceToGround = 0;
    float speed1 = 0;
    float speed2 = 0;
    static void describe(Describe<DetectColliderforspeed>& d);
};

class coinRotate : public Component {
public:
    static void describe(Describe<coinRotate>&) {}
};

}  // namespace bw
