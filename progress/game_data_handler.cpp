#include "progress/game_data_handler.h"

#include "platform/store/prefs.h"
#include "platform/store/record_json.h"
#include "progress/persistent_keys.h"

namespace bw {

void GameDataHandler::describe(Describe<GameDataHandler>& d) {
    d.field("gameData", &GameDataHandler::gameData)
        .method("LoadSave", &GameDataHandler::LoadSave)
        .method("UpdateSave", &GameDataHandler::UpdateSave);
}

void GameDataHandler::awake() {
    // Within the creation step, so every reader at start sees the loaded record.
    if (Prefs::of(engine()).has(keys::kGameState))
        start(LoadSave());
    else
        start(UpdateSave());
}

Sequence GameDataHandler::LoadSave() {
    std::string text = Prefs::of(engine()).get_string(keys::kGameState);
    GameData loaded;
    RecordReadResult r = from_record_json(text, loaded);
    if (r.ok) {
        gameData = std::move(loaded);
        if (!r.warning.empty()) debug_log().warning("stored progress: " + r.warning);
    } else {
        // The authored default stays in use; the next save overwrites the stored text.
        debug_log().warning("stored progress is unreadable (" + r.error +
                            "); using the authored default");
    }
    co_await next_frame();
}

Sequence GameDataHandler::UpdateSave() {
    Prefs& prefs = Prefs::of(engine());
    prefs.set_string(keys::kGameState, to_record_json(gameData));
    if (!prefs.flush() && prefs.is_persistent())
        debug_log().warning("progress not saved: " + prefs.last_error());
    co_await next_frame();
}

}  // namespace bw
