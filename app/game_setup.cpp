#include "app/game_setup.h"

#include <filesystem>

#include "game/game_types.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/lifetime.h"
#include "platform/follow/follow_types.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_types.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_types.h"
#include "platform/ui/notice.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"
#include "progress/game_settings.h"
#include "testing/test_components.h"

namespace bw {

namespace {
// Long enough to be read while the first scene comes up.
constexpr float kSavingOffSeconds = 8.0f;
}  // namespace

void register_all_types() {
    register_core_types();
    register_physics_types();
    register_render_types();
    register_tween_types();
    register_follow_types();
    register_audio_types();
    register_ui_types();
    register_anim_types();
    register_testing_types();
    register_game_types();
}

SetupResult make_game_engine(const GameSetup& setup) {
    SetupResult r;
    register_all_types();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(setup.assets_dir) / "build.json",
                                          ec)) {
        r.error = "assets folder \"" + setup.assets_dir + "\" has no build.json";
        return r;
    }
    auto engine = std::make_unique<Engine>(setup.assets_dir);
    engine->set_headless(setup.headless);
    engine->set_platform(setup.platform);
    std::string error;
    if (!engine->scenes().read_build_order(&error)) {
        r.error = error;
        return r;
    }
    // The save store first: everything else may read it while it starts.
    std::unique_ptr<Prefs> prefs = setup.data_dir.empty() ? std::make_unique<Prefs>()
                                                          : std::make_unique<Prefs>(setup.data_dir);
    // The log file sits beside the save, once the store has made the folder.
    std::string details;
    if (setup.log_file && !setup.data_dir.empty()) {
        const std::filesystem::path file = std::filesystem::path(setup.data_dir) / kLogFileName;
        std::string log_error;
        if (debug_log().open_file(file, &log_error))
            details = " Details in " + file.string();
        else
            r.warnings.push_back(log_error);
    }
    if (!prefs->last_note().empty()) debug_log().info(prefs->last_note());
    if (!setup.data_dir.empty() && !prefs->last_error().empty())
        r.warnings.push_back(prefs->last_error());
    if (!setup.data_dir.empty() && !prefs->is_persistent() && prefs->last_error().empty())
        r.warnings.push_back("progress will not be saved in this run");
    // Said once, at the start: on stderr and in the log file, and plainly on screen.
    for (const auto& w : r.warnings)
        debug_log().warning(w);
    if (!setup.data_dir.empty() && !prefs->is_persistent()) {
        Notice::of(*engine).show(
            std::string(prefs->is_read_only()
                            ? "Saving is off: your saved progress is loaded, but new progress "
                              "will not be saved."
                            : "Saving is off: progress will not be saved this time.") +
                details,
            kSavingOffSeconds);
    }
    prefs->set_save_failure_sink([e = engine.get(), details](const std::string&) {
        Notice::of(*e).show("Your progress could not be saved." + details, kSavingOffSeconds);
    });
    engine->add(std::move(prefs));
    Services& services = engine->add(std::make_unique<Services>(*engine));
    engine->add(std::make_unique<Physics>(*engine));
    services.set_open_links(!setup.headless);
    // A link that cannot open says so on screen.
    services.set_link_failure_sink(
        [e = engine.get()](std::string_view line) { Notice::of(*e).show(line); });
    if (!setup.headless) {
        // In the window the analytics events go to a table of the save database.
        Prefs* store = engine->find<Prefs>();
        services.set_event_sink(
            [store](std::string_view name) { store->store().record_event(name); });
    }
    // Headless runs have no sound device; the window opens one and falls back to silence
    // by itself when none is there.
    engine->add(std::make_unique<Audio>(
        *engine,
        AudioSystemDef{.output = setup.headless ? AudioOutput::silent : AudioOutput::device}));
    // The stored settings hold from the first scene on (volumes, steering mode; full screen
    // once a window is there).
    engine->add(std::make_unique<GameSettings>(*engine)).apply_all();
    // Input, then the UI that reads it in the input step.
    UI::of(*engine);
    r.engine = std::move(engine);
    return r;
}

}  // namespace bw
