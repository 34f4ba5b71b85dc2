/*
 * Ties the fields of the progress records to the names they are stored under, from GameData down
 * through DataModel to its four arrays and their entries.
 */
#include "progress/game_data.h"

namespace bw {

void LevelModelFly::describe(Describe<LevelModelFly>& d) {
    // These strings are keys in players' saved JSON, so keep their spelling, "unlockNextOnSucces"
    // included. After a rename the old value is no longer found and the field is repaired from the
    // authored default: an earned locked = false would fall back to the shipped value.
    d.field("levelTitle", &LevelModelFly::levelTitle)
        .field("levelDescription", &LevelModelFly::levelDescription)
        .field("totalEnemies", &LevelModelFly::totalEnemies)
        .field("maxInWaves", &LevelModelFly::maxInWaves)
        .field("playerType", &LevelModelFly::playerType)
        .field("locked", &LevelModelFly::locked)
        .field("unlockNextOnSucces", &LevelModelFly::unlockNextOnSucces)
        .field("imageLink", &LevelModelFly::imageLink)
        .field("objective", &LevelModelFly::objective);
}

// No fields: a fox entry carries nothing but its place, so the length of characterModel is what
// counts.
void CharacterModel::describe(Describe<CharacterModel>&) {}

void RobotModelFly::describe(Describe<RobotModelFly>& d) {
    d.base<CharacterModel>()
        .field("health", &RobotModelFly::health)
        .field("healthRecovery", &RobotModelFly::healthRecovery)
        .field("stamina", &RobotModelFly::stamina)
        .field("staminaRecovery", &RobotModelFly::staminaRecovery);
}

void BikeModel::describe(Describe<BikeModel>& d) {
    d.base<CharacterModel>()
        .field("acceleration", &BikeModel::acceleration)
        .field("brakingPower", &BikeModel::brakingPower)
        .field("topSpeed", &BikeModel::topSpeed)
        .field("handling", &BikeModel::handling);
}

void DataModel::describe(Describe<DataModel>& d) {
    d.field("levelModel", &DataModel::levelModel)
        .field("robotModel", &DataModel::robotModel)
        .field("bikeModel", &DataModel::bikeModel)
        .field("characterModel", &DataModel::characterModel);
}

void GameData::describe(Describe<GameData>& d) {
    d.field("data", &GameData::data);
}

}  // namespace bw
