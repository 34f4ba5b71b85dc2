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
    shipped_ = gameData;
    has_shipped_ = true;
    // Within the creation step, so every reader at start sees the loaded record.
    if (Prefs::of(engine()).has(keys::kGameState))
        start(LoadSave());
    else
        start(UpdateSave());
}

Sequence GameDataHandler::LoadSave() {
    std::string text = Prefs::of(engine()).get_string(keys::kGameState);
    GameData loaded;
    RecordRepairResult r =
        repair_record_json(text, has_shipped_ ? shipped_ : gameData, loaded, kMaxRecordEntries);
    if (r.ok) {
        gameData = std::move(loaded);
        if (!r.repairs.empty()) {
            // One line, naming the first repairs; the next save writes the repaired record.
            constexpr std::size_t kNamed = 6;
            std::string line = "stored progress repaired from the authored record (" +
                               std::to_string(r.repairs.size()) + "): ";
            for (std::size_t i = 0; i < r.repairs.size() && i < kNamed; ++i)
                line += (i ? "; " : "") + r.repairs[i];
            if (r.repairs.size() > kNamed) line += "; ...";
            debug_log().warning(line);
        }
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
