/*
 * Keeps one AudioSystem for an engine, added on first use, steps it at the end of each frame, and
 * stores the group volumes that sources read back.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_asset.h"

namespace bw {

AudioSystemDef Audio::with_log_reports(AudioSystemDef def) {
    if (!def.report) def.report = [](std::string_view line) { debug_log().warning(line); };
    return def;
}

Audio::Audio(Engine& engine, AudioSystemDef def) : system_(with_log_reports(std::move(def))) {
    register_clip_loader(engine.resources());
}

Audio& Audio::of(Engine& engine) {
    if (Audio* a = find(engine)) return *a;
    return engine.add(std::make_unique<Audio>(engine));
}

void Audio::set_group_volume(std::string_view group, float volume) {
    // NaN and infinity become 0 first, since clamp would let NaN through; 1.5 becomes 1.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (group == kMusic) music_volume_ = volume;
    if (group == kEffects) effects_volume_ = volume;
}

float Audio::group_volume(std::string_view group) const {
    // An unknown group reads as 1, so it leaves a product unchanged.
    return group == kMusic ? music_volume_ : group == kEffects ? effects_volume_ : 1.0f;
}

void Audio::end_frame(float real_dt) {
    system_.update(static_cast<double>(real_dt));
}

}  // namespace bw
