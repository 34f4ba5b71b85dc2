/*
 * Gives the game access to the progress record and saves it after each change. The record itself
 * lives in GameDataHandler; data() looks it up on each call and the getters hand out references
 * into it. The Update methods replace one entry through put and, if that worked, start UpdateData,
 * which has the handler write the whole record. Writing through a getter's reference changes
 * memory only, until some later save.
 */
#include "progress/game_manager.h"

namespace bw {

void GameManager::describe(Describe<GameManager>& d) {
    d.field("chapterNo", &GameManager::chapterNo)
        .field("levelNo", &GameManager::levelNo)
        .field("selectedRoot", &GameManager::selectedRoot)
        .field("bikeSelected", &GameManager::bikeSelected)
        .field("foxSelected", &GameManager::foxSelected)
        .field("showMainMenuAd", &GameManager::showMainMenuAd)
        .method("GetTotalLevelCount", &GameManager::GetTotalLevelCount)
        .method("GetALLRobotsCount", &GameManager::GetALLRobotsCount)
        .method("GetAllBikesCount", &GameManager::GetAllBikesCount)
        .method("GetAllFoxesCount", &GameManager::GetAllFoxesCount)
        .method("UnlockNextLevel", &GameManager::UnlockNextLevel)
        .method("CheckLevelLocked", &GameManager::CheckLevelLocked)
        .method("UpdateData", &GameManager::UpdateData);
}

// Marks the object of the manager that Instance() finds, which need not be this one.
void GameManager::awake() {
    // The first game manager found keeps the choices; a later one leaves Instance alone.
    if (GameManager* first = Instance()) world().mark_persistent(&first->game_object());
}

void GameManager::on_start() {
    showMainMenuAd = false;
}

// Fetched anew each time because LoadSave replaces gameData as a whole: a reference kept from a
// getter across a load would point into the discarded arrays.
DataModel& GameManager::data() {
    GameDataHandler* handler = GameDataHandler::Instance();
    BW_ASSERT(handler != nullptr);  // the scene must carry a progress store
    return handler->gameData.data;
}

LevelModelFly& GameManager::GetLevel(int index) {
    auto& list = data().levelModel;
    BW_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
    return list[static_cast<size_t>(index)];
}
int GameManager::GetTotalLevelCount() {
    return static_cast<int>(data().levelModel.size());
}

RobotModelFly& GameManager::GetRobot(int index) {
    auto& list = data().robotModel;
    BW_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
    return list[static_cast<size_t>(index)];
}
int GameManager::GetALLRobotsCount() {
    return static_cast<int>(data().robotModel.size());
}

BikeModel& GameManager::GetBike(int index) {
    auto& list = data().bikeModel;
    BW_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
    return list[static_cast<size_t>(index)];
}
int GameManager::GetAllBikesCount() {
    return static_cast<int>(data().bikeModel.size());
}

CharacterModel& GameManager::GetFox(int index) {
    auto& list = data().characterModel;
    BW_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
    return list[static_cast<size_t>(index)];
}
int GameManager::GetAllFoxesCount() {
    return static_cast<int>(data().characterModel.size());
}

namespace {
// Replaces an existing entry and never grows the list: with ten levels, 0 to 9 are accepted, while
// -1 or 10 is logged and returns false. The callers save only on true, so a refused update leaves
// the store untouched. The getters, by contrast, assert on such an index.
template <class T>
bool put(std::vector<T>& list, int index, const T& record) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        debug_log().error("progress update outside the record array (index " +
                          std::to_string(index) + ")");
        return false;
    }
    list[static_cast<size_t>(index)] = record;
    return true;
}
}  // namespace

void GameManager::UpdateLevel(int index, const LevelModelFly& record) {
    if (put(data().levelModel, index, record)) start(UpdateData());
}
void GameManager::UpdateRobot(int index, const RobotModelFly& record) {
    if (put(data().robotModel, index, record)) start(UpdateData());
}
void GameManager::UpdateBike(int index, const BikeModel& record) {
    if (put(data().bikeModel, index, record)) start(UpdateData());
}
void GameManager::UpdateFox(int index, const CharacterModel& record) {
    if (put(data().characterModel, index, record)) start(UpdateData());
}

// The handler does its writing in the call that starts UpdateSave; the wait here only covers the
// frame after it. With no handler the sequence ends without saving.
Sequence GameManager::UpdateData() {
    GameDataHandler* handler = GameDataHandler::Instance();
    if (!handler) co_return;
    co_await handler->start(handler->UpdateSave());
}

// With ten levels, index 3 opens entry 4, while index 9 has no successor and changes nothing. The
// flag consulted is that of the finished level, not of the one being opened.
void GameManager::UnlockNextLevel(int index) {
    if (index < 0 || index >= GetTotalLevelCount()) return;
    if (!GetLevel(index).unlockNextOnSucces) return;
    if (index + 1 >= GetTotalLevelCount()) return;
    // A copy, so that the change goes in through UpdateLevel and is saved with it.
    LevelModelFly next = GetLevel(index + 1);
    next.locked = false;
    UpdateLevel(index + 1, next);
}

bool GameManager::CheckLevelLocked(int) {
    return false;
}

}  // namespace bw
