/*
 * Connects the plain fields of a component to a source in the AudioSystem. The source is made by
 * the first play call that finds the component active and enabled; until then stops and queries
 * return early. Because fields are written without any notification, apply() compares them with
 * the copy in applied_ and sends the differences. Plays, stops and queries run it first, and
 * late_update() catches whatever is left.
 */
#include "platform/audio/audio_source.h"

namespace bw {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("group", &AudioSource::group)
        .method("Play", &AudioSource::Play)
        .method("PlayOneShot",
                static_cast<void (AudioSource::*)(AudioClipRef)>(&AudioSource::PlayOneShot))
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause);
}

std::string AudioSource::validate() const {
    if (!Audio::is_group(group))
        return "group must be \"effects\" or \"music\", not \"" + group + "\"";
    return {};
}

float AudioSource::heard_volume() const {
    // Before the first play audio_ is null, so the group counts as 1.
    return volume * (audio_ ? audio_->group_volume(group) : 1.0f);
}

bool AudioSource::prepare(const char* operation) {
    if (!is_active_and_enabled()) {
        debug_log().warning("AudioSource on " + game_object().path() + ": " + operation +
                            " on a source that is not active and enabled does nothing");
        return false;
    }
    if (!id_) {
        audio_ = &Audio::of(engine());
        id_ = audio_->system().create_source(
            {.clip = clip, .loop = loop, .pitch = pitch, .volume = heard_volume()});
        // Records what create_source was just given, so the apply() below finds nothing to send.
        applied_ = {clip, loop, heard_volume(), pitch};
    }
    apply();
    return true;
}

void AudioSource::apply() const {
    if (!id_) return;
    AudioSystem& sys = audio_->system();
    // Sending a new clip stops the old one, so a query made right after the write no longer counts
    // it.
    if (applied_.clip != clip) sys.set_clip(id_, clip);
    if (applied_.loop != loop) sys.set_loop(id_, loop);
    // The group volume is folded in here, so a moved slider shows up as a changed product: 0.8 in
    // a group at 0.5 sends 0.4.
    const float heard = heard_volume();
    if (applied_.volume != heard) sys.set_volume(id_, heard);
    if (applied_.pitch != pitch) sys.set_pitch(id_, pitch);
    applied_ = {clip, loop, heard, pitch};
}

void AudioSource::Play() {
    if (!prepare("Play")) return;
    audio_->system().play(id_);
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    // Checked before prepare(), so a call without a clip makes no source.
    if (!oneShot) {
        debug_log().warning("AudioSource on " + game_object().path() +
                            ": PlayOneShot was given no clip");
        return;
    }
    if (!prepare("PlayOneShot")) return;
    audio_->system().play_one_shot(id_, std::move(oneShot), volumeScale);
}

void AudioSource::Stop() {
    if (!id_) return;
    apply();
    audio_->system().stop(id_);
}

bool AudioSource::isPlaying() const {
    if (!id_) return false;
    apply();
    return audio_->system().is_playing(id_);
}

bool AudioSource::is_playing_clip(std::string_view clip_name) const {
    if (!id_) return false;
    apply();
    return audio_->system().is_playing_clip(id_, clip_name);
}

std::vector<std::string> AudioSource::playing_clips() const {
    if (!id_) return {};
    apply();
    return audio_->system().playing_clips(id_);
}

double AudioSource::play_position() const {
    if (!id_) return 0.0;
    apply();
    return audio_->system().position(id_);
}

void AudioSource::on_enable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::on_disable() {
    // Pending field changes need no apply() here; the next play sends them.
    if (id_) audio_->system().stop(id_);
}

void AudioSource::late_update() {
    apply();
}

void AudioSource::on_destroy() {
    if (!id_) return;
    audio_->system().destroy_source(id_);
    // Clearing the id sends later stops and queries down their early return.
    id_ = {};
}

void register_audio_types() {
    types().add<AudioSource>("AudioSource");
}

}  // namespace bw
