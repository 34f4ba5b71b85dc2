/*
 * Maps voices and clips onto OpenAL objects held in Impl. The two open functions build a device
 * and a context, and hand back a backend only when both work. start_voice finds or uploads the
 * clip's buffer, takes a source from the pool and plays it, or marks the voice pending during a
 * pause; stop_voice unhooks the source and returns it. A voice that ends by itself keeps its
 * source until stop_voice runs for its id, while update frees the buffers of clips that have died.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace bw {

namespace {

/// Keeps stderr quiet while it lives. OpenAL Soft, and the ALSA library it loads, print
/// several lines of their own there while they look for a sound device; the game reports
/// the outcome once, in its own words.
class QuietStderr {
public:
    // Points descriptor 2 at /dev/null and keeps a duplicate of the old one. The flush comes first
    // so that text already buffered still reaches the real stderr. The swap holds for the whole
    // process, so output from other threads is lost too while this object lives.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        // After dup2, descriptor 2 refers to /dev/null by itself, so this one is no longer needed.
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Text buffered during the quiet spell must go to /dev/null before the real stderr
        // returns.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

/// OpenAL Soft logs nothing unless the user asks for it (ALSOFT_LOGLEVEL).
void quiet_openal_log() {
    // The last argument 0 means do not overwrite, so a level set by the user stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

}  // namespace

// Owns the device, the context and every source and buffer made in it. A source in use is listed
// in `voices`, an idle one in `free_sources`; the destructor relies on this to find them all.
struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int channels = 0;
    bool float_buffers = false;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;

    struct Buffer {
        // Weak, so the cache does not keep a clip alive; its expiry is the sign that the buffer
        // can go.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    struct Voice {
        ALuint source = 0;
        AudioClipRef clip;
        bool pending = false;  // started while paused: plays on resume
    };
    // Keyed by address, which a new clip may reuse after an old one dies, so a hit counts only if
    // the entry's weak pointer is still live.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<ALuint> free_sources;
    std::vector<ALuint> paused_sources;  // sources this backend paused
    bool paused = false;

    // The order matters: AL refuses to delete a buffer that is still attached to a source, so
    // sources are stopped, unhooked and deleted first. The context must go before its device is
    // closed. Also cleans up after a failed open, when the context or the device may be null.
    ~Impl() {
        if (context) {
            make_current();
            for (auto& [id, v] : voices)
                free_sources.push_back(v.source);
            for (ALuint s : free_sources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
            if (!free_sources.empty())
                alDeleteSources(static_cast<ALsizei>(free_sources.size()), free_sources.data());
            for (auto& [key, b] : buffers)
                alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // AL calls act on the current context; several systems may live side by side.
    void make_current() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Needs `device` to be open. The extension query and the distance model act on the current
    // context, so they come after it is made current. On failure the caller drops the Impl, whose
    // destructor releases what was made.
    bool make_context(const ALCint* attributes, std::string* error, const char* what) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            if (error) *error = std::string(what) + ": cannot create an OpenAL context";
            return false;
        }
        float_buffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        alDistanceModel(AL_NONE);
        return true;
    }

    // Returns the clip's cached buffer or uploads a new one; 0 means failure. A failed upload is
    // not cached, so the next start tries again.
    ALuint buffer_for(const AudioClipRef& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.id;
            alDeleteBuffers(1, &it->second.id);  // a dead clip's buffer at a reused address
            buffers.erase(it);
        }
        const auto& samples = clip->samples();
        // One second of stereo at 48000 Hz is 96000 samples: 384000 bytes as floats, 192000 as
        // 16-bit.
        const std::size_t bytes = samples.size() * (float_buffers ? sizeof(float) : 2);
        // AL takes the size as a signed int, so a larger count would not survive the cast below.
        if (bytes > static_cast<std::size_t>(INT_MAX)) return 0;
        // AL holds an error until it is read; clearing it here makes the checks below report only
        // this upload.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const bool mono = clip->channels() == 1;
        if (float_buffers) {
            alBufferData(id, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                         samples.data(), static_cast<ALsizei>(bytes), clip->sample_rate());
        } else {
            std::vector<std::int16_t> pcm(samples.size());
            // Scales by 32767 both ways: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384
            // after rounding. Clamping first keeps louder samples from overflowing 16 bits.
            for (std::size_t i = 0; i < samples.size(); ++i)
                pcm[i] = static_cast<std::int16_t>(
                    std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
            alBufferData(id, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                         static_cast<ALsizei>(bytes), clip->sample_rate());
        }
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Reuses the source returned last, or generates one; 0 means AL gave none. The fixed settings
    // are made once per source, since apply never changes them.
    ALuint take_source() {
        if (!free_sources.empty()) {
            ALuint s = free_sources.back();
            free_sources.pop_back();
            return s;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Sources are heard as they are: no position, no distance attenuation.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        return s;
    }

    // Sets all three properties each time, so a pooled source keeps nothing from its former voice.
    // AL needs a pitch above zero, hence the floor: 0 or -2 becomes 0.001.
    static void apply(ALuint s, const VoiceSettings& v) {
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_PITCH, std::max(v.pitch, 0.001f));
        alSourcef(s, AL_GAIN, std::clamp(v.gain, 0.0f, 1.0f));
    }

    ALint state(ALuint s) const {
        // This value stands if the query fails, so such a source counts as stopped.
        ALint st = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        return st;
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::open_device(const std::string& device_name,
                                                          std::string* error) {
    auto impl = std::make_unique<Impl>();
    quiet_openal_log();
    {
        // The inner scope restores stderr as soon as the open attempt is over, before an error is
        // reported.
        QuietStderr quiet;
        impl->device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    }
    if (!impl->device) {
        if (error)
            *error = "audio: no sound device opened" +
                     (device_name.empty() ? std::string() : " named '" + device_name + "'");
        return nullptr;
    }
    if (!impl->make_context(nullptr, error, "audio")) return nullptr;
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::open_loopback(int sample_rate, int channels,
                                                            std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<OpenALBackend> {
        if (error) *error = "audio loopback: " + what;
        return nullptr;
    };
    if (channels != 1 && channels != 2) return fail("channels must be 1 or 2");
    if (sample_rate <= 0) return fail("sample rate must be positive");
    // A null device asks about the library itself, as no device is open yet.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return fail("the ALC_SOFT_loopback extension is missing");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return fail("loopback functions not found");

    auto impl = std::make_unique<Impl>();
    impl->device = open(nullptr);
    if (!impl->device) return fail("cannot open a loopback device");
    const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (supported(impl->device, sample_rate, layout, ALC_FLOAT_SOFT) != ALC_TRUE)
        return fail("float output at " + std::to_string(sample_rate) + " Hz is not supported");
    // Pairs of key and value, ended by a single 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 layout,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sample_rate,
                                 0};
    if (!impl->make_context(attributes, error, "audio loopback")) return nullptr;
    impl->loopback = true;
    impl->channels = channels;
    impl->render_samples = render;
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::string_view OpenALBackend::name() const {
    return impl_->loopback ? "openal-loopback" : "openal";
}

bool OpenALBackend::start_voice(VoiceId id, const AudioClipRef& clip, const VoiceSettings& s) {
    Impl& m = *impl_;
    m.make_current();
    // An id already in use is restarted. Its source goes back to the pool first, where take_source
    // picks it up again. If a later step fails, the old voice is gone all the same.
    stop_voice(id);
    const ALuint buffer = m.buffer_for(clip);
    if (!buffer) return false;
    const ALuint source = m.take_source();
    if (!source) return false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::apply(source, s);
    Impl::Voice voice{source, clip, m.paused};
    if (!m.paused) alSourcePlay(source);
    m.voices[id] = std::move(voice);
    return true;
}

void OpenALBackend::set_voice(VoiceId id, const VoiceSettings& s) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->make_current();
    Impl::apply(it->second.source, s);
}

void OpenALBackend::stop_voice(VoiceId id) {
    Impl& m = *impl_;
    auto it = m.voices.find(id);
    if (it == m.voices.end()) return;
    m.make_current();
    const ALuint s = it->second.source;
    // AL rejects a buffer change on a playing or paused source, so the stop comes first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    // The source may serve another voice before the pause ends, so it must leave the resume list.
    std::erase(m.paused_sources, s);
    m.free_sources.push_back(s);
    m.voices.erase(it);
}

bool OpenALBackend::is_voice_playing(VoiceId id) const {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return false;
    // A pending source has not been played yet, so its AL state would wrongly read as ended.
    if (it->second.pending) return true;
    impl_->make_current();
    const ALint st = impl_->state(it->second.source);
    // Paused counts as playing, so a global pause does not make voices look finished.
    return st == AL_PLAYING || st == AL_PAUSED;
}

double OpenALBackend::voice_position(VoiceId id) const {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || it->second.pending) return 0.0;
    impl_->make_current();
    ALfloat seconds = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALBackend::set_paused(bool paused) {
    Impl& m = *impl_;
    // A second pause in a row would find nothing playing and empty the resume list, leaving the
    // voices paused for good.
    if (paused == m.paused) return;
    m.make_current();
    m.paused = paused;
    if (paused) {
        m.paused_sources.clear();
        for (auto& [id, v] : m.voices)
            if (m.state(v.source) == AL_PLAYING) m.paused_sources.push_back(v.source);
        if (!m.paused_sources.empty())
            alSourcePausev(static_cast<ALsizei>(m.paused_sources.size()), m.paused_sources.data());
        return;
    }
    // Gathers paused and pending sources into one list, so that a single call starts them
    // together.
    std::vector<ALuint> resume;
    for (ALuint s : m.paused_sources)
        if (m.state(s) == AL_PAUSED) resume.push_back(s);
    for (auto& [id, v] : m.voices) {
        if (!v.pending) continue;
        v.pending = false;
        resume.push_back(v.source);
    }
    m.paused_sources.clear();
    if (!resume.empty()) alSourcePlayv(static_cast<ALsizei>(resume.size()), resume.data());
}

// Acts on the listener, so it scales all sources on top of their own gain.
void OpenALBackend::set_master_gain(float gain) {
    impl_->make_current();
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

// Ignores the time step, as AL advances the sources itself. Deleting here cannot hit a buffer in
// use: each voice holds its clip, and stop_voice unhooks the buffer before it lets go.
void OpenALBackend::update(double) {
    Impl& m = *impl_;
    m.make_current();
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
    // Discards errors left by calls that do not check for them.
    alGetError();
}

int OpenALBackend::render_channels() const {
    return impl_->loopback ? impl_->channels : 0;
}

bool OpenALBackend::render(std::span<float> out) {
    Impl& m = *impl_;
    if (!m.loopback) return false;
    m.make_current();
    // 1024 floats in stereo make 512 frames. With 1025, the last float is left untouched.
    const auto frames = out.size() / static_cast<std::size_t>(m.channels);
    if (frames > 0) m.render_samples(m.device, out.data(), static_cast<ALCsizei>(frames));
    return true;
}

}  // namespace bw
