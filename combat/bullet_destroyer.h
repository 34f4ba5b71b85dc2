// BulletDestroyer: on the projectile template. A projectile lives until its first collision
// or 1 s after its first frame, whichever comes first. Hitting an object tagged "Drum" blows
// the drum up: the blast sounds, the drum goes and an explosion (template "Exploson2") takes
// its place. The sound manager is the one on the scene object named "SoundManager".
//
// bulletMovement: on the projectile too; it does nothing.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/resources.h"

namespace bw {

class SoundManager;

class BulletDestroyer : public Component {
public:
    Ref<GameObject> instantiatedExplosion;  ///< the last explosion made
    Ref<GameObject> instantiatedfire;       // not used
    TemplateRef Explosion;                  ///< "Exploson2"
    TemplateRef fireParticle;               ///< "Afterburner": loaded, not used
    Ref<SoundManager> sound;
    bool done = false;  // not used

    /// Seconds a projectile lives when it hits nothing.
    static constexpr float kLifetime = 1;

    void AutoDestruct();

    static void describe(Describe<BulletDestroyer>& d);

    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
    void update() override;
};

class bulletMovement : public Component {
public:
    static void describe(Describe<bulletMovement>&) {}
};

}  // namespace bw
