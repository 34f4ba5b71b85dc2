/*
 * Ends a projectile's life either by a timer or by a collision, and turns a struck drum into an
 * explosion. Start fetches the templates and the sound manager, the first update arms the timer,
 * and the collision handler does not wait for it. Both ends go through destroying the component's
 * own game object.
 */
#include "combat/bullet_destroyer.h"

#include "combat/explosions.h"
#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace bw {

void BulletDestroyer::describe(Describe<BulletDestroyer>& d) {
    d.field("instantiatedExplosion", &BulletDestroyer::instantiatedExplosion)
        .field("instantiatedfire", &BulletDestroyer::instantiatedfire)
        .field("sound", &BulletDestroyer::sound)
        .field("done", &BulletDestroyer::done)
        .method("AutoDestruct", &BulletDestroyer::AutoDestruct);
}

void BulletDestroyer::on_start() {
    Explosion = combat::load(*this, combat::kExplosionTemplate);
    fireParticle = combat::load(*this, combat::kAfterburnerTemplate);
    if (GameObject* holder = world().find("SoundManager"))
        sound = Ref<SoundManager>(holder->get_component<SoundManager>());
}

// The pending check keeps later frames from queuing further calls while one is already waiting, so
// the lifetime counts from the first update.
void BulletDestroyer::update() {
    if (!is_invoking("AutoDestruct")) invoke("AutoDestruct", kLifetime);
}

void BulletDestroyer::AutoDestruct() {
    world().destroy(&game_object());
}

void BulletDestroyer::on_collision_enter(const Collision& collision) {
    GameObject* other = collision.game_object;
    debug_log().info("bullet hit \"" + (other ? other->tag() : std::string("?")) + "\"");
    if (other && other->compare_tag("Drum")) {
        if (SoundManager* s = sound.get()) s->BlastSoundPlay();
        // The drum is deactivated, not destroyed, so its transform can still be read for the
        // explosion's placement on the next line.
        other->set_active(false);
        instantiatedExplosion = combat::explode(*this, Explosion, other->transform());
    }
    // Runs for whatever was hit, drum or not, so a projectile does not outlast its first contact.
    world().destroy(&game_object());
}

}  // namespace bw
