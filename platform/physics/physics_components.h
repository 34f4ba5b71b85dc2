// Registration of the physics components: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, WheelCollider (and the abstract Collider).
#pragma once

namespace bw {

void register_physics_types();

}  // namespace bw
