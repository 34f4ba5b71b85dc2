// EnemyLife: an enemy's health, shown by its life bar, whose local z scale is the health
// (1 = full). The first projectile (tag "bullet") that hits the enemy starts the drain: from
// then on the bar loses 0.25 a frame, and when it is exactly 0 the enemy blows up (blast
// sound, an explosion from "Exploson2" in its place) and is deactivated. A full bar of 1
// therefore goes on the fourth frame after the hit; the bar must be authored at a whole
// multiple of 0.25. Later hits change nothing.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/resources.h"

namespace bw {

class GameCompleteScript;
class SoundManager;

class EnemyLife : public Component {
public:
    Ref<GameObject> enemylife;  ///< the life bar
    int lifes = 0;              // not used
    Ref<GameObject> instantiatedExplosion;
    TemplateRef Explosion;             ///< "Exploson2", loaded at start
    Ref<GameCompleteScript> gamecond;  // not used
    Ref<SoundManager> sound;
    bool bullethit = false;  ///< the enemy has been hit
    float prevscale = 0;     // not used
    bool done = false;       ///< a hit has been registered

    /// What the bar loses each frame once hit.
    static constexpr float kDrainPerFrame = 0.25f;

    /// Bound in the scene; does nothing.
    void DecreaseLife() {}

    static void describe(Describe<EnemyLife>& d);

    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
