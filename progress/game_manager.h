// GameManager: survives scene loads, carries the menu choices and is the one way the
// game reads and changes the progress record (every change saves the whole record).
//
// Choice fields: chapterNo, levelNo (0-based chosen level), selectedRoot, bikeSelected,
// foxSelected, showMainMenuAd. Record getters return the stored record itself.
#pragma once

#include "platform/core/singleton.h"
#include "progress/game_data_handler.h"

namespace bw {

class GameManager : public Component {
public:
    int chapterNo = 0;
    int levelNo = 0;
    int selectedRoot = 0;
    int bikeSelected = 0;
    int foxSelected = 0;
    bool showMainMenuAd = false;

    static GameManager* Instance() { return LookedUp<GameManager>::get(); }
    static void set_Instance(GameManager* m) { LookedUp<GameManager>::set(m); }

    /// Record at index; requires 0 <= index < GetTotalLevelCount().
    LevelModelFly& GetLevel(int index);
    int GetTotalLevelCount();
    RobotModelFly& GetRobot(int index);
    int GetALLRobotsCount();
    BikeModel& GetBike(int index);
    int GetAllBikesCount();
    CharacterModel& GetFox(int index);
    int GetAllFoxesCount();

    /// Put the record at index, then save the whole progress record.
    void UpdateLevel(int index, const LevelModelFly& record);
    void UpdateRobot(int index, const RobotModelFly& record);
    void UpdateBike(int index, const BikeModel& record);
    void UpdateFox(int index, const CharacterModel& record);
    /// Starts UpdateSave of the progress store and waits for its end.
    Sequence UpdateData();
    /// Unlocks the level after `index` when its record allows it (saves when it does).
    void UnlockNextLevel(int index);
    /// Always false.
    bool CheckLevelLocked(int level);

    static void describe(Describe<GameManager>& d);

protected:
    void awake() override;
    void on_start() override;

private:
    DataModel& data();
};

}  // namespace bw
