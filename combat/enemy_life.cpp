/*
 * Drains an enemy's life bar after a projectile hit and replaces the enemy with an explosion when
 * the bar is empty. The collision handler just sets flags; update does the draining and the
 * ending, with the bar's z scale as the sole store of health between frames.
 */
#include "combat/enemy_life.h"

#include "combat/explosions.h"
#include "gameplay/game_complete_script.h"
#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace bw {

void EnemyLife::describe(Describe<EnemyLife>& d) {
    d.field("enemylife", &EnemyLife::enemylife)
        .field("lifes", &EnemyLife::lifes)
        .field("instantiatedExplosion", &EnemyLife::instantiatedExplosion)
        .field("gamecond", &EnemyLife::gamecond)
        .field("sound", &EnemyLife::sound)
        .field("bullethit", &EnemyLife::bullethit)
        .field("prevscale", &EnemyLife::prevscale)
        .field("done", &EnemyLife::done)
        .method("DecreaseLife", &EnemyLife::DecreaseLife);
}

void EnemyLife::on_start() {
    Explosion = combat::load(*this, combat::kExplosionTemplate);
    bullethit = false;
}

void EnemyLife::on_collision_enter(const Collision& collision) {
    const GameObject* other = collision.game_object;
    debug_log().info("enemy hit by \"" + (other ? other->tag() : std::string("?")) + "\"");
    // `done` lets the first bullet through and ignores the rest, so extra hits do not speed up the
    // drain.
    if (other && other->compare_tag("bullet") && !done) {
        done = true;
        bullethit = true;
    }
}

void EnemyLife::update() {
    GameObject* bar = enemylife.get();
    if (!bar) return;
    Transform& t = bar->transform();
    if (bullethit) {
        const Vec3 s = t.local_scale();
        t.set_local_scale({s.x, s.y, s.z - kDrainPerFrame});
    }
    // From 1 the scale goes 0.75, 0.5, 0.25, 0. Multiples of 0.25 are exact in binary floating
    // point, which is what lets this equality hold; a different drain step would need another
    // test.
    if (t.local_scale().z == 0.0f) {
        if (SoundManager* s = sound.get()) s->BlastSoundPlay();
        instantiatedExplosion = combat::explode(*this, Explosion, transform());
        game_object().set_active(false);
    }
}

}  // namespace bw
