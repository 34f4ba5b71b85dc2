/*
 * Registers the combat components with the type registry, each under a string equal to its class
 * name, including the lower-case bulletMovement and stoneDestructor.
 */
#include "combat/army_jeep_fire.h"
#include "combat/bullet_destroyer.h"
#include "combat/enemy_life.h"
#include "combat/player_life.h"
#include "combat/stone_destructor.h"
#include "game/game_types.h"

namespace bw {

void register_combat_types() {
    types().add<ArmyJeepFire>("ArmyJeepFire");
    types().add<BulletDestroyer>("BulletDestroyer");
    types().add<bulletMovement>("bulletMovement");
    types().add<EnemyLife>("EnemyLife");
    types().add<PlayerLife>("PlayerLife");
    types().add<stoneDestructor>("stoneDestructor");
}

}  // namespace bw
