// The progress record: one record per level, character, vehicle and fox character,
// stored whole as JSON under the key "GameState".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace bw {

struct LevelModelFly {
    std::string levelTitle = "Level";
    std::string levelDescription;
    int totalEnemies = 0;
    int maxInWaves = 0;
    std::string playerType = "Robot";
    bool locked = true;
    bool unlockNextOnSucces = true;
    std::string imageLink;
    std::string objective;
    static void describe(Describe<LevelModelFly>& d);
};

/// Common base of the selectable records; only their number matters.
struct CharacterModel {
    static void describe(Describe<CharacterModel>& d);
};

/// Character stats, each a fraction 0..1 shown as a bar.
struct RobotModelFly : CharacterModel {
    float health = 0;
    float healthRecovery = 0;
    float stamina = 0;
    float staminaRecovery = 0;
    static void describe(Describe<RobotModelFly>& d);
};

/// Vehicle stats, each a fraction 0..1 shown as a bar.
struct BikeModel : CharacterModel {
    float acceleration = 0;
    float brakingPower = 0;
    float topSpeed = 0;
    float handling = 0;
    static void describe(Describe<BikeModel>& d);
};

struct DataModel {
    std::vector<LevelModelFly> levelModel;
    std::vector<RobotModelFly> robotModel;
    std::vector<BikeModel> bikeModel;
    std::vector<CharacterModel> characterModel;
    static void describe(Describe<DataModel>& d);
};

/// Most records a stored array keeps (levels, characters, vehicles, fox characters): a longer
/// one keeps its first entries. The game has ten levels and a few of each of the others.
inline constexpr std::size_t kMaxRecordEntries = 100;

struct GameData {
    DataModel data;
    static void describe(Describe<GameData>& d);
};

}  // namespace bw
