// GameDataHandler: loads the progress record when created and writes it back whole.
//
// Fields: gameData (the record in use; the authored default until a stored one loads).
// Operations: Instance (looked-up), LoadSave and UpdateSave (timed sequences whose work
// is done at once, in the call that starts them; they end one frame later).
//
// A stored record that lacks fields or array entries, or holds values of the wrong type
// (`{}`, `{"data":5}`, an empty array, `"locked":"no"`), is repaired field by field from the
// authored default, keeping every valid value the player earned; the repairs are logged.
// Arrays keep at most kMaxRecordEntries entries.
#pragma once

#include "platform/core/singleton.h"
#include "progress/game_data.h"

namespace bw {

class GameDataHandler : public Component {
public:
    GameData gameData;

    static GameDataHandler* Instance() { return LookedUp<GameDataHandler>::get(); }
    static void set_Instance(GameDataHandler* h) { LookedUp<GameDataHandler>::set(h); }

    /// Replaces gameData with the record stored under "GameState".
    Sequence LoadSave();
    /// Stores gameData under "GameState" and flushes the store.
    Sequence UpdateSave();

    static void describe(Describe<GameDataHandler>& d);

protected:
    void awake() override;

private:
    GameData shipped_;  // the authored default, as the scene gave it
    bool has_shipped_ = false;
};

}  // namespace bw
