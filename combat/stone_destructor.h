// stoneDestructor: a stone that breaks into its triangles. SplitMesh makes one small
// physical piece per triangle of the stone's mesh, named "Triangle <n>" (n counted within
// the mesh), drawn from both sides with the stone's material, at the stone's world pose and
// its local scale / 900, each with a box collider around its triangle and a rigid body
// pushed by an explosion of force 20 and radius 10 at the stone; each piece goes after 5 s
// plus a random 0..5 s of game time. The stone then stops drawing, the game runs at a fifth
// of its speed for 0.8 s of game time (4 s of real time), the time scale goes back to 1 and
// the stone is removed.
//
// A projectile (tag "bullet") hitting the stone starts SplitMesh, once.
#pragma once

#include <random>

#include "platform/core/describe.h"

namespace bw {

class stoneDestructor : public Component {
public:
    float adjustScale = 0;  // not used

    static constexpr float kScaleDivisor = 900;
    static constexpr float kExplosionForce = 20;
    static constexpr float kExplosionRadius = 10;
    static constexpr float kPieceLifetime = 5;        ///< seconds, plus kPieceLifetimeSpread
    static constexpr float kPieceLifetimeSpread = 5;  ///< uniformly random 0..this
    static constexpr float kSlowMotion = 0.2f;
    static constexpr double kSlowMotionSeconds = 0.8;  ///< game time

    Sequence SplitMesh();
    bool is_split() const { return split_; }

    static void describe(Describe<stoneDestructor>& d);

    void on_collision_enter(const Collision& collision) override;

private:
    bool split_ = false;
};

}  // namespace bw
