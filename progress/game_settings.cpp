/*
 * Carries stored settings from Prefs to the audio groups, the steering mode and the window. apply
 * handles one key and apply_all goes through them at start. Full screen runs both ways: it is
 * applied once a window exists, and from then on end_frame copies the window's real state back to
 * the store.
 */
#include "progress/game_settings.h"

#include <algorithm>

#include "gameplay/gameconstant.h"
#include "platform/audio/audio.h"
#include "platform/render/graphics.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

GameSettings& GameSettings::of(Engine& engine) {
    if (GameSettings* s = engine.find<GameSettings>()) return *s;
    return engine.add(std::make_unique<GameSettings>(engine));
}

// Mute wins over volume but leaves the stored number alone, so unmuting brings it back. A stored
// 35 gives 0.35, and an out-of-range 150 is clamped to 100 and gives 1.0.
float GameSettings::group_volume(std::string_view volume_key, std::string_view muted_key) const {
    const Prefs& prefs = Prefs::of(engine_);
    if (prefs.get_int(muted_key, 0) != 0) return 0.0f;
    int v = std::clamp(prefs.get_int(volume_key, keys::kVolumeDefault), 0, 100);
    return static_cast<float>(v) / 100.0f;
}

std::string GameSettings::current_string(std::string_view key, std::string_view fallback) const {
    if (key == keys::kControls) return Gameconstant::controls;
    return Prefs::of(engine_).get_string(key, fallback);
}

void GameSettings::apply_all() {
    // The mute keys need no entry of their own: applying a volume key reads its mute key too.
    for (const char* key : {keys::kMusicVolume, keys::kEffectsVolume, keys::kControls})
        apply(key);
    apply_full_screen();
}

void GameSettings::apply(std::string_view key) {
    Prefs& prefs = Prefs::of(engine_);
    if (key == keys::kMusicVolume || key == keys::kMusicMuted) {
        Audio::of(engine_).set_group_volume(Audio::kMusic,
                                            group_volume(keys::kMusicVolume, keys::kMusicMuted));
    } else if (key == keys::kEffectsVolume || key == keys::kEffectsMuted) {
        Audio::of(engine_).set_group_volume(
            Audio::kEffects, group_volume(keys::kEffectsVolume, keys::kEffectsMuted));
    } else if (key == keys::kControls) {
        // Only a stored, known mode: the process default stands until the player picks one.
        std::string mode = prefs.get_string(keys::kControls);
        if (mode == "Steering" || mode == "Button") Gameconstant::controls = mode;
    } else if (key == keys::kFullScreen) {
        apply_full_screen();
    }
}

void GameSettings::apply_full_screen() {
    Graphics* graphics = engine_.find<Graphics>();
    if (!graphics || !graphics->window_mode()) return;
    // Set only after a window was found, so input_step keeps trying until then. It also holds back
    // end_frame, which would otherwise overwrite a stored 1 with the new window's 0 before the
    // setting took effect.
    full_screen_applied_ = true;
    const bool want = Prefs::of(engine_).get_int(keys::kFullScreen, 0) != 0;
    graphics->window().set_fullscreen(want);
}

void GameSettings::input_step() {
    // The window is made after the engine: its full screen follows the setting from the
    // first frame it is there.
    if (!full_screen_applied_) apply_full_screen();
}

// Whoever stores a new kFullScreen value must call apply in the same frame, or the window's old
// state is written back over it here. The comparison avoids a store write on frames without a
// change.
void GameSettings::end_frame(float) {
    Graphics* graphics = engine_.find<Graphics>();
    if (!graphics || !full_screen_applied_) return;
    Prefs& prefs = Prefs::of(engine_);
    const int now = graphics->window().is_fullscreen() ? 1 : 0;
    if (prefs.get_int(keys::kFullScreen, 0) != now) prefs.set_int(keys::kFullScreen, now);
}

}  // namespace bw
