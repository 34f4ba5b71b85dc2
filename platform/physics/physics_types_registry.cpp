/*
 * Enters the physics component types in the registry that types() returns, pairing each class with
 * a string equal to its own name; it keeps no state itself.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bw {

void register_physics_types() {
    types().add<Rigidbody>("Rigidbody");
    types().add<Collider>("Collider");
    types().add<BoxCollider>("BoxCollider");
    types().add<SphereCollider>("SphereCollider");
    types().add<CapsuleCollider>("CapsuleCollider");
    types().add<MeshCollider>("MeshCollider");
    types().add<WheelCollider>("WheelCollider");
}

}  // namespace bw
