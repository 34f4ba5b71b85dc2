/*
 * Maps source handles to slots, and the sounds of each slot to backend voices. A play call takes a
 * fresh voice id and passes through start(), which enforces the voice limit; the id is kept in the
 * source only if the backend accepted it. Setters store a clamped value and push it to the voices
 * that are live. Finished voices stay recorded until update() advances the backend and then
 * releases them, so queries ask the backend as well as the record. After construction backend_ is
 * never null, which the other methods rely on.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/openal_backend.h"
#include "platform/audio/silent_backend.h"

namespace bw {

namespace {

float clamp_pitch(float p) {
    // NaN must be caught before clamp, which would return it unchanged; a non-finite speed plays
    // at 1.
    return std::isfinite(p) ? std::clamp(p, 0.01f, 8.0f) : 1.0f;
}
float clamp_volume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemDef def) : def_(std::move(def)) {
    std::string error;
    switch (def_.output) {
        case AudioOutput::device:
            backend_ = OpenALBackend::open_device(def_.device_name, &error);
            break;
        case AudioOutput::loopback:
            backend_ = OpenALBackend::open_loopback(def_.sample_rate, def_.channels, &error);
            break;
        case AudioOutput::silent:
            break;
    }
    if (backend_) {
        output_ = def_.output;
    } else {
        // A requested silent output also arrives here without a backend, but that is no failure
        // and is not reported.
        if (def_.output != AudioOutput::silent) report(error + "; continuing without sound");
        backend_ = std::make_unique<SilentBackend>();
        output_ = AudioOutput::silent;
    }
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, AudioSystemDef def)
    : def_(std::move(def)), backend_(std::move(backend)), output_(def_.output) {
    // A null backend is replaced by the silent one, so no other method has to test the pointer.
    if (!backend_) {
        backend_ = std::make_unique<SilentBackend>();
        output_ = AudioOutput::silent;
    }
}

AudioSystem::~AudioSystem() {
    // A slot does not store its own index, so the handle is rebuilt from its place in the vector.
    for (Source& s : sources_)
        if (s.alive) stop(SourceId{static_cast<std::uint32_t>(&s - sources_.data()), s.generation});
}

void AudioSystem::report(std::string_view line) {
    if (def_.report) {
        def_.report(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

// Resolves a handle, or gives null for a stale one: after slot 3 is destroyed and reused, {3, 1}
// no longer matches generation 2. The pointer goes into sources_, so do not hold it across
// create_source(), which may move the slots.
AudioSystem::Source* AudioSystem::find(SourceId id) {
    if (!id || id.index >= sources_.size()) return nullptr;
    Source& s = sources_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioSystem::Source* AudioSystem::find(SourceId id) const {
    return const_cast<AudioSystem*>(this)->find(id);
}

SourceId AudioSystem::create_source(const SourceDef& def) {
    std::uint32_t index;
    // Freed slots are reused first, the latest one before the others, so the vector grows only
    // when none is free.
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    Source& s = sources_[index];
    s.alive = true;
    s.clip = def.clip;
    s.loop = def.loop;
    s.pitch = clamp_pitch(def.pitch);
    s.volume = clamp_volume(def.volume);
    // The generation is left alone here; destroy_source() already raised it for a reused slot.
    s.own = 0;
    s.one_shots.clear();
    return SourceId{index, s.generation};
}

void AudioSystem::destroy_source(SourceId id) {
    Source* s = find(id);
    if (!s) return;
    // Must come before alive is cleared, since stop() finds the source through its handle and
    // would otherwise leave the voices sounding.
    stop(id);
    s->alive = false;
    s->clip.reset();
    if (++s->generation == 0) s->generation = 1;  // 0 is the null handle
    free_slots_.push_back(id.index);
}

void AudioSystem::set_clip(SourceId id, AudioClipRef clip) {
    Source* s = find(id);
    // Setting the same clip again is ignored, so it does not cut off what is playing.
    if (!s || s->clip == clip) return;
    if (s->own) {
        backend_->stop_voice(s->own);
        s->own = 0;
    }
    s->clip = std::move(clip);
}

void AudioSystem::set_loop(SourceId id, bool loop) {
    if (Source* s = find(id)) {
        s->loop = loop;
        refresh(*s);
    }
}

void AudioSystem::set_pitch(SourceId id, float pitch) {
    if (Source* s = find(id)) {
        s->pitch = clamp_pitch(pitch);
        refresh(*s);
    }
}

void AudioSystem::set_volume(SourceId id, float volume) {
    if (Source* s = find(id)) {
        s->volume = clamp_volume(volume);
        refresh(*s);
    }
}

const AudioClipRef& AudioSystem::clip(SourceId id) const {
    // A static empty clip gives the returned reference something that outlives the call when the
    // source is gone.
    static const AudioClipRef none;
    const Source* s = find(id);
    return s ? s->clip : none;
}
bool AudioSystem::loop(SourceId id) const {
    const Source* s = find(id);
    return s && s->loop;
}
float AudioSystem::pitch(SourceId id) const {
    const Source* s = find(id);
    return s ? s->pitch : 1.0f;
}
float AudioSystem::volume(SourceId id) const {
    const Source* s = find(id);
    return s ? s->volume : 1.0f;
}

// Pushes the source's settings to everything it sounds.
void AudioSystem::refresh(Source& s) {
    // Backend settings are replaced as a whole. One-shots get loop false whatever the source says,
    // and their gain keeps the scale they started with.
    if (s.own) backend_->set_voice(s.own, {s.loop, s.pitch, s.volume});
    for (const OneShot& o : s.one_shots)
        backend_->set_voice(o.voice, {false, s.pitch, s.volume * o.volume_scale});
}

// Counts recorded voices, including those that have ended but were not yet released by update().
int AudioSystem::live_voices() const {
    int n = 0;
    for (const Source& s : sources_)
        if (s.alive) n += (s.own ? 1 : 0) + static_cast<int>(s.one_shots.size());
    return n;
}

bool AudioSystem::start(VoiceId id, const AudioClipRef& clip, const VoiceSettings& v) {
    // The limit is tested first, so the backend is not asked to start a voice beyond it.
    if (live_voices() >= def_.max_voices || !backend_->start_voice(id, clip, v)) {
        // One report stands for a whole run of dropped sounds; update() arms it again.
        if (!reported_voice_limit_) {
            report("audio: no free voice for '" + clip->name() + "', sound dropped");
            reported_voice_limit_ = true;
        }
        return false;
    }
    return true;
}

void AudioSystem::play(SourceId id) {
    Source* s = find(id);
    if (!s) return;
    // The old voice goes before the new one starts, which frees its place under the limit: a
    // source can restart its clip even when all voices are taken.
    if (s->own) {
        backend_->stop_voice(s->own);
        s->own = 0;
    }
    if (!s->clip) return;
    // The id is used up even if the start fails, which keeps ids unique for the backend.
    const VoiceId voice = next_voice_++;
    if (start(voice, s->clip, {s->loop, s->pitch, s->volume})) s->own = voice;
}

bool AudioSystem::play_one_shot(SourceId id, AudioClipRef clip, float volume_scale) {
    Source* s = find(id);
    if (!s || !clip) return false;
    // Negative scales become 0 and non-finite ones 1. A source at 0.5 with scale 0.8 starts its
    // one-shot at gain 0.4.
    const float scale = std::isfinite(volume_scale) ? std::max(volume_scale, 0.0f) : 1.0f;
    const VoiceId voice = next_voice_++;
    if (!start(voice, clip, {false, s->pitch, s->volume * scale})) return false;
    // Recorded only after a successful start, so each entry has a voice to stop later.
    s->one_shots.push_back({voice, std::move(clip), scale});
    return true;
}

void AudioSystem::stop(SourceId id) {
    Source* s = find(id);
    if (!s) return;
    if (s->own) backend_->stop_voice(s->own);
    s->own = 0;
    for (const OneShot& o : s->one_shots)
        backend_->stop_voice(o.voice);
    s->one_shots.clear();
}

bool AudioSystem::is_playing(SourceId id) const {
    const Source* s = find(id);
    if (!s) return false;
    // A nonzero own id is not enough, because the voice may have run out since the last update().
    if (s->own && backend_->is_voice_playing(s->own)) return true;
    return std::any_of(s->one_shots.begin(), s->one_shots.end(),
                       [&](const OneShot& o) { return backend_->is_voice_playing(o.voice); });
}

std::vector<std::string> AudioSystem::playing_clips(SourceId id) const {
    std::vector<std::string> names;
    const Source* s = find(id);
    if (!s) return names;
    if (s->own && backend_->is_voice_playing(s->own)) names.push_back(s->clip->name());
    for (const OneShot& o : s->one_shots)
        if (backend_->is_voice_playing(o.voice)) names.push_back(o.clip->name());
    return names;
}

bool AudioSystem::is_playing_clip(SourceId id, std::string_view clip_name) const {
    const Source* s = find(id);
    if (!s) return false;
    if (s->own && s->clip->name() == clip_name && backend_->is_voice_playing(s->own)) return true;
    return std::any_of(s->one_shots.begin(), s->one_shots.end(), [&](const OneShot& o) {
        return o.clip->name() == clip_name && backend_->is_voice_playing(o.voice);
    });
}

double AudioSystem::position(SourceId id) const {
    const Source* s = find(id);
    // Tells an ended voice from a sounding one, so a finished clip reads 0 even before its voice
    // is released.
    if (!s || !s->own || !backend_->is_voice_playing(s->own)) return 0.0;
    return backend_->voice_position(s->own);
}

void AudioSystem::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->set_paused(paused);
}

void AudioSystem::set_master_volume(float volume) {
    master_volume_ = clamp_volume(volume);
    backend_->set_master_gain(master_volume_);
}

// Stopping a voice that has already ended makes the backend forget it; dropping the id alone would
// leave it held there.
void AudioSystem::release_finished(Source& s) {
    if (s.own && !backend_->is_voice_playing(s.own)) {
        backend_->stop_voice(s.own);
        s.own = 0;
    }
    std::erase_if(s.one_shots, [&](const OneShot& o) {
        if (backend_->is_voice_playing(o.voice)) return false;
        backend_->stop_voice(o.voice);
        return true;
    });
}

void AudioSystem::update(double dt) {
    // The backend moves first, so a clip that ends within this step is released in the same call.
    // A negative or non-finite step counts as 0.
    backend_->update(std::isfinite(dt) && dt > 0 ? dt : 0.0);
    for (Source& s : sources_)
        if (s.alive) release_finished(s);
    // Waits until fewer than half the voices are in use, so hovering at the limit does not repeat
    // the report: with 128 voices it arms again at 63.
    if (reported_voice_limit_ && live_voices() < def_.max_voices / 2) reported_voice_limit_ = false;
}

}  // namespace bw
