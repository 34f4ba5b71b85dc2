// GameSettings: puts the stored settings into effect. The settings screen's rows write their
// keys (progress/persistent_keys.h) and call apply(key); the game's set-up calls apply_all()
// when the engine is made, so the stored settings hold from the first scene on.
//
//   musicVolume, musicMuted      the "music" group volume of Audio
//   effectsVolume, effectsMuted  the "effects" group volume
//   controls                     Gameconstant::controls (only when stored)
//   fullScreen                   the window's full screen (once a window exists)
//
// F11 toggles full screen in the window; the new state is stored under fullScreen at the
// end of that frame, so the settings screen and the next run agree with it.
//
// A new setting: a key in persistent_keys.h, a row in the settings panel
// (tools/make_settings_panel.py), and a line in apply().
#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace bw {

class GameSettings : public Subsystem {
public:
    explicit GameSettings(Engine& engine) : engine_(engine) {}

    /// The engine's settings; added on first use.
    static GameSettings& of(Engine& engine);

    /// Puts every stored setting into effect.
    void apply_all();
    /// Puts the setting stored under `key` into effect (unknown keys: nothing).
    void apply(std::string_view key);

    /// The string setting in effect under `key`: for controls Gameconstant::controls, else
    /// the stored string or `fallback`.
    std::string current_string(std::string_view key, std::string_view fallback) const;
    /// 0..1 volume of a group from its volume and mute keys.
    float group_volume(std::string_view volume_key, std::string_view muted_key) const;

    void input_step() override;
    void end_frame(float real_dt) override;

private:
    void apply_full_screen();

    Engine& engine_;
    bool full_screen_applied_ = false;
};

}  // namespace bw
