// gensounds: synthesises the game's sounds and writes them as WAV files.
//
//     gensounds OUTPUT_DIR
//
// Every sound is mono, 22050 Hz, 16-bit. The output is the same on every run (noise comes
// from a fixed seed). Loops (engine_loop, tool_loop, music_*) are rendered with their
// tails wrapped onto their start, or cross-faded over the loop point, so they repeat
// without a seam; one-shots start and end at silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/clip.h"

namespace {

// Shared by every time, phase and filter calculation here and passed on to the finished clip, so
// changing it re-renders all the sounds at the new rate. Frequencies above half of it, 11025 Hz,
// would fold back as false tones.
constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
using Buffer = std::vector<float>;

// Rounds to the nearest frame instead of truncating: 0.12 s is 2646 frames.
int frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
double time_of(int i) {
    return static_cast<double>(i) / kRate;
}

// Deterministic white noise in -1..1.
struct Noise {
    // The state must never be zero: the shifts and xors would keep it at zero and next() would
    // return -1 forever. Each sound builds its own generators from non-zero seeds, so adding or
    // reordering sounds leaves the others unchanged.
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing the unsigned 32-bit state by 2^31 gives 0 to 2, and subtracting 1 centres it: a
        // state of 2147483648 becomes 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Second-order filter (the usual cookbook forms).
struct Biquad {
    // The defaults pass the input through unchanged. The second row is the filter's memory, the
    // last two inputs and outputs, so one Biquad must serve a single signal, fed in order.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    enum class Kind { lowpass, highpass, bandpass };
    static Biquad make(Kind kind, double hz, double q) {
        Biquad f;
        f.set(kind, hz, q);
        return f;
    }
    // Replaces only the coefficients and keeps the memory, so a caller can move the cutoff on
    // every frame, as blast and jingle_gameover do, without restarting the filter.
    void set(Kind kind, double hz, double q) {
        // The upper limit is 9922.5 Hz. Past half the sample rate sin(w) turns negative, alpha
        // with it, and the filter would become unstable.
        const double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        switch (kind) {
            case Kind::lowpass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case Kind::highpass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case Kind::bandpass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        // Dividing by a0 here means operator() needs no division per frame.
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: the older slot takes the newer value before that is overwritten,
        // otherwise both slots would hold the same sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return static_cast<float>(y);
    }
};
using Kind = Biquad::Kind;

// Band-limited waveforms by adding harmonics below 9 kHz.
double harmonics(double phase, double hz, const std::function<double(int)>& amp) {
    double v = 0;
    // The higher the note, the fewer the partials: 310 Hz gets 29 of them, the last at 8990 Hz. hz
    // must be above zero, or the condition would never become false.
    for (int k = 1; k * hz < 9000.0; ++k)
        v += amp(k) * std::sin(k * phase);
    return v;
}
// A full 1/k series swings to about 1.57, plus some overshoot at the jump, so 0.55 brings the wave
// to roughly -1..1.
double saw(double phase, double hz) {
    return harmonics(phase, hz, [](int k) { return 1.0 / k; }) * 0.55;
}
// Even harmonics get amplitude zero, which leaves the odd ones that make a square. The series
// levels off near 0.785, so the flat parts sit at about 0.63 after scaling.
double square(double phase, double hz) {
    return harmonics(phase, hz, [](int k) { return k % 2 ? 1.0 / k : 0.0; }) * 0.8;
}

// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
double adsr(double t, double hold, double a, double d, double s, double r) {
    if (t < 0) return 0;
    double level;
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1 - (1 - s) * (t - a) / d;
    } else {
        level = s;
    }
    if (t > hold) {
        // The level reached at the moment of release. If a note ends during its attack, say hold
        // 0.175 with a 0.35, this is 0.5, and the min below stops the level from climbing further
        // while it is being released.
        const double held = hold < a ? hold / a : (hold < a + d ? 1 - (1 - s) * (hold - a) / d : s);
        level = std::min(level, held) * std::max(0.0, 1 - (t - hold) / r);
    }
    return level;
}

// Short fades at both ends so a one-shot never starts or stops on a jump.
void fade_ends(Buffer& b, double in_seconds, double out_seconds) {
    // Limiting the fade to the buffer size keeps the indexing in range for very short buffers. A
    // fade of zero frames skips the loop, so nothing is divided by zero.
    const int in = std::min<int>(frames(in_seconds), static_cast<int>(b.size()));
    const int out = std::min<int>(frames(out_seconds), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Here i counts back from the last frame, which is multiplied by 0, and the gain rises towards
    // 1 further into the sound.
    for (int i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Scales the loudest sample, positive or negative, to exactly the requested peak. A silent buffer
// is left as it is, since there is nothing to divide by. It runs last in each sound because the
// earlier steps change the peak.
void normalize(Buffer& b, float peak) {
    float top = 0;
    for (float v : b)
        top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : b)
            v *= peak / top;
}

// tanh keeps the result within -1..1 and rounds off peaks; a larger drive flattens more of the
// wave and adds overtones.
void soft_clip(Buffer& b, float drive) {
    for (float& v : b)
        v = std::tanh(v * drive);
}

// Makes a seamless loop of `length` frames from a longer render: the part past the end
// is cross-faded into the start, so the last frame runs on into the first.
Buffer loop_crossfade(const Buffer& long_render, int length, int fade) {
    // The render must hold at least length + fade frames, and fade must not exceed length, because
    // the loop below reads past the end of the copy and writes into its start.
    Buffer out(long_render.begin(), long_render.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the weight is 0, so the loop starts with long_render[length], the very frame
        // that follows the loop's last one. The two weights add up to 1 throughout, and by the end
        // of the fade the original start has taken over.
        out[i] = long_render[i] * w + long_render[length + i] * (1 - w);
    }
    return out;
}

// A loop buffer: whatever is added past its end wraps to its start.
struct LoopTrack {
    Buffer data;
    explicit LoopTrack(int length) : data(length, 0.0f) {}
    void add(long i, double v) {
        const long n = static_cast<long>(data.size());
        // The second modulo handles negative positions, for which % alone gives a negative result:
        // with n = 100, frame 105 lands on 5 and frame -3 on 97. Values are added, not stored, so
        // overlapping notes mix.
        data[static_cast<std::size_t>(((i % n) + n) % n)] += static_cast<float>(v);
    }
};

// Note 69 is 440 Hz and each 12 steps double the frequency, so 81 gives 880 Hz. Adding 12 or 24 to
// a note therefore moves it up one or two octaves.
double note_hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---- one-shots ----

Buffer click() {
    Buffer b(frames(0.05));
    Noise n(7);
    Biquad hp = Biquad::make(Kind::highpass, 3000, 0.7);
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // The filtered noise dies three times faster than the tone and only sharpens the onset. By
        // the end of the buffer the tone itself has fallen to about 0.0002 of its level.
        b[i] = static_cast<float>(std::sin(kTau * 1800 * t) * std::exp(-t / 0.006) +
                                  0.3 * hp(n.next()) * std::exp(-t / 0.002));
    }
    fade_ends(b, 0.0005, 0.005);
    normalize(b, 0.7f);
    return b;
}

Buffer horn() {
    const double hold = 0.75;
    // The extra 0.15 s leaves room for the 0.12 s release after the hold.
    Buffer b(frames(hold + 0.15));
    Biquad lp = Biquad::make(Kind::lowpass, 2200, 0.9);
    double p1 = 0, p2 = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        const double bend = 1 - 0.04 * std::exp(-t / 0.03);  // the reed settles into pitch
        const double f1 = 233.08 * bend, f2 = 293.66 * bend;
        // Phase is summed frame by frame because the pitch moves. Computing sin(kTau * f * t) with
        // a changing f would shift the whole past phase and detune the glide. The other gliding
        // sounds do the same.
        p1 += kTau * f1 / kRate;
        p2 += kTau * f2 / kRate;
        const double v = (saw(p1, f1) + 0.8 * saw(p2, f2)) * adsr(t, hold, 0.025, 0.1, 0.85, 0.12);
        b[i] = lp(static_cast<float>(v));
    }
    // Clipping after the low-pass puts back some overtones above its cutoff, for a harsher tone.
    soft_clip(b, 1.6f);
    fade_ends(b, 0.002, 0.01);
    normalize(b, 0.85f);
    return b;
}

Buffer drill() {
    const double hold = 1.0;
    Buffer b(frames(hold + 0.2));
    Noise n(11);
    Biquad bp = Biquad::make(Kind::bandpass, 1600, 1.5);
    Biquad body = Biquad::make(Kind::lowpass, 3500, 0.7);
    double motor = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // Speed rises from 85% to full, which moves the motor tone from 263.5 towards 310 Hz and
        // speeds up the blows with it.
        const double spin = 0.85 + 0.15 * (1 - std::exp(-t / 0.15));
        const double f = 310 * spin;
        motor += kTau * f / kRate;
        // The fractional part tells how far the current blow has come, and dividing by the blow
        // rate turns that into seconds since it struck. At full speed, 2.5 blows in means 0.5 /
        // 24, about 21 ms.
        const double hit_t = std::fmod(t * 24 * spin, 1.0) / (24 * spin);  // 24 blows a second
        // Both the noise burst and the 820 Hz ring decay with hit_t, so they start afresh whenever
        // it drops back to zero.
        const double hammer = bp(n.next()) * 3.0 * std::exp(-hit_t / 0.008) +
                              0.5 * std::sin(kTau * 820 * hit_t) * std::exp(-hit_t / 0.012);
        const double v = 0.35 * square(motor, f) + hammer;
        b[i] = body(static_cast<float>(v * adsr(t, hold, 0.04, 0.1, 0.9, 0.2)));
    }
    fade_ends(b, 0.002, 0.02);
    normalize(b, 0.8f);
    return b;
}

Buffer cutter() {
    const double hold = 1.0;
    Buffer b(frames(hold + 0.25));
    Noise n(13);
    Biquad hiss = Biquad::make(Kind::bandpass, 4500, 0.8);
    double p = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // The whine climbs from 1140 Hz towards 1900 Hz.
        const double spin = 0.6 + 0.4 * (1 - std::exp(-t / 0.12));  // blade spins up
        const double f = 1900 * spin;
        p += kTau * f / kRate;
        const double bite = 0.75 + 0.25 * std::sin(kTau * 11 * t);  // the blade catching
        // Three partials reach at most 5700 Hz, so plain sines can be summed here without the
        // limit that harmonics applies.
        const double whine = std::sin(p) + 0.4 * std::sin(2 * p) + 0.15 * std::sin(3 * p);
        const double v = (0.45 * whine + 0.9 * hiss(n.next())) * bite;
        b[i] = static_cast<float>(v * adsr(t, hold, 0.06, 0.1, 0.85, 0.25));
    }
    fade_ends(b, 0.002, 0.02);
    normalize(b, 0.75f);
    return b;
}

Buffer blast() {
    Buffer b(frames(2.2));
    Noise n(17);
    Biquad lp = Biquad::make(Kind::lowpass, 3000, 0.7);
    // A separate generator, so that the irregular number of draws for the pops does not alter the
    // rumble's noise.
    Noise crackle(19);
    double boom = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // The cutoff falls from 3380 Hz towards 180 Hz, so the noise turns from a bright burst
        // into a dull rumble.
        lp.set(Kind::lowpass, 180 + 3200 * std::exp(-t / 0.25), 0.8);
        const double rumble = lp(n.next()) * std::exp(-t / 0.55) * std::min(1.0, t / 0.004);
        // The thump drops from 68 Hz towards 28 Hz. The short ramps on it and on the rumble avoid
        // a jump at the first frame.
        const double f = 28 + 40 * std::exp(-t / 0.12);
        boom += kTau * f / kRate;
        const double thump = std::sin(boom) * std::exp(-t / 0.35) * std::min(1.0, t / 0.003);
        double pop = 0;
        // One draw decides whether a pop happens and a second sets its height. About 0.175% of
        // draws exceed 0.9965, which makes some 30 pops in the first 0.8 s.
        if (t < 0.8 && crackle.next() > 0.9965f) pop = crackle.next() * std::exp(-t / 0.3) * 2.5;
        b[i] = static_cast<float>(1.3 * rumble + 0.9 * thump + pop);
    }
    soft_clip(b, 1.8f);
    fade_ends(b, 0.0005, 0.1);
    normalize(b, 0.9f);
    return b;
}

Buffer shot() {
    Buffer b(frames(0.55));
    Noise n(23);
    Biquad hp = Biquad::make(Kind::highpass, 2500, 0.7);
    Biquad lp = Biquad::make(Kind::lowpass, 1400, 0.7);
    double thump = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // One noise value feeds both filters, so the sharp crack and the longer, duller body come
        // from the same burst.
        const float w = n.next();
        const double crack = hp(w) * std::exp(-t / 0.012);
        const double body = lp(w) * std::exp(-t / 0.11);
        // The pitch drops from 115 Hz towards 45 Hz within a few hundredths of a second.
        const double f = 45 + 70 * std::exp(-t / 0.03);
        thump += kTau * f / kRate;
        b[i] = static_cast<float>(1.2 * crack + 1.4 * body + std::sin(thump) * std::exp(-t / 0.08));
    }
    soft_clip(b, 1.5f);
    fade_ends(b, 0.0003, 0.05);
    normalize(b, 0.9f);
    return b;
}

Buffer brake() {
    const double hold = 0.7;
    Buffer b(frames(hold + 0.35));
    Noise n(29);
    Biquad hp = Biquad::make(Kind::highpass, 3500, 0.7);
    double p = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        // A 7 Hz vibrato of 1.2% lies on top of a slow fall of 3% per second.
        const double f = 2650 * (1 + 0.012 * std::sin(kTau * 7 * t)) * (1 - 0.03 * t);
        p += kTau * f / kRate;
        const double squeal =
            (std::sin(p) + 0.25 * std::sin(2 * p)) * adsr(t, hold, 0.06, 0.1, 0.8, 0.3);
        // The air starts strong and settles to a weaker hiss. It is held 0.2 s longer than the
        // squeal and its release ends at 1.05 s, exactly the buffer's length.
        const double air = hp(n.next()) * (0.5 * std::exp(-t / 0.15) + 0.15) *
                           adsr(t, hold + 0.2, 0.005, 0.05, 1.0, 0.15);
        b[i] = static_cast<float>(0.5 * squeal + air);
    }
    fade_ends(b, 0.002, 0.02);
    normalize(b, 0.7f);
    return b;
}

// A struck-bell tone: partials that die away faster the higher they are.
double bell(double t, double hz) {
    // Lets callers pass t minus a start time and call this for notes that have not begun yet.
    if (t < 0) return 0;
    const double attack = std::min(1.0, t / 0.004);
    return attack * (std::sin(kTau * hz * t) * std::exp(-t / 0.9) +
                     0.5 * std::sin(kTau * 2 * hz * t) * std::exp(-t / 0.35) +
                     0.25 * std::sin(kTau * 3.01 * hz * t) * std::exp(-t / 0.18) +
                     0.1 * std::sin(kTau * 4.2 * hz * t) * std::exp(-t / 0.08));
}

Buffer jingle_complete() {
    Buffer b(frames(2.4));
    const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    const int chord[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        double v = 0;
        // The four run notes start 0.11 s apart, the last at 0.33 s, and are still ringing when
        // the chord enters at 0.5 s. The sum may go well above 1; normalize brings it back.
        for (int k = 0; k < 4; ++k)
            v += bell(t - 0.11 * k, note_hz(run[k])) * 0.8;
        for (int m : chord)
            v += bell(t - 0.5, note_hz(m)) * 0.45;
        v += 0.25 * bell(t - 0.5, note_hz(48));  // low C under the chord
        b[i] = static_cast<float>(v);
    }
    fade_ends(b, 0.001, 0.3);
    normalize(b, 0.8f);
    return b;
}

Buffer jingle_gameover() {
    Buffer b(frames(2.7));
    struct Step {
        int midi;
        double start, hold;
    };
    // Each release of 0.35 s outlasts the 0.06 s gap to the next step, so the notes overlap. The
    // last one ends at 0.96 + 1.1 + 0.35 = 2.41 s, inside the buffer.
    const Step steps[] = {{67, 0.0, 0.26}, {66, 0.32, 0.26}, {65, 0.64, 0.26}, {64, 0.96, 1.1}};
    Biquad lp = Biquad::make(Kind::lowpass, 1200, 1.2);
    // Overlapping notes need a phase each; a shared one would mix their pitches.
    std::vector<double> phase(4, 0.0);
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = time_of(i);
        double v = 0, bright = 0;
        for (int k = 0; k < 4; ++k) {
            const double lt = t - steps[k].start;
            if (lt < 0) continue;
            // Only the final note wavers, and the vibrato grows in over its first second.
            const double wobble =
                k == 3 ? 0.012 * std::sin(kTau * 5.5 * lt) * std::min(1.0, lt) : 0;
            const double f = note_hz(steps[k].midi) * (1 + wobble);
            phase[k] += kTau * f / kRate;
            const double env = adsr(lt, steps[k].hold, 0.03, 0.15, 0.7, 0.35);
            v += saw(phase[k], f) * env;
            bright += env * std::exp(-lt / 0.25);  // "wah": filter opens on each note
        }
        // The cutoff moves between 500 and 2300 Hz. Overlapping notes can push the sum above 1,
        // hence the min. This runs before the first filtered frame, so the settings given to make
        // above are never heard.
        lp.set(Kind::lowpass, 500 + 1800 * std::min(1.0, bright), 2.0);
        b[i] = lp(static_cast<float>(v));
    }
    fade_ends(b, 0.002, 0.2);
    normalize(b, 0.75f);
    return b;
}

// ---- loops ----

Buffer engine_loop() {
    const int length = frames(1.0);
    const int fade = frames(0.12);
    Buffer raw(length + fade);
    Noise n(31);
    Noise phases(37);
    Biquad lp = Biquad::make(Kind::lowpass, 500, 0.8);
    // A four-stroke idle: firings at 30 Hz, one engine cycle at 15 Hz. Every partial is a
    // whole number of hertz, so the tone repeats exactly each second.
    std::vector<double> amp, ph;
    for (int k = 1; k * 15.0 < 2000; ++k) {
        const double hz = 15.0 * k;
        const double formant = 1 + 1.5 * std::exp(-std::pow((hz - 380) / 160, 2));
        // Even k are multiples of the 30 Hz firing rate and keep full strength; odd k belong to
        // the 15 Hz cycle and are cut to a quarter. The formant lifts partials around 380 Hz by up
        // to 2.5 times.
        amp.push_back((k % 2 ? 0.25 : 1.0) * formant / std::pow(k, 0.8));
        // Maps the noise to a phase between 0 and a full turn. With equal phases the partials
        // would all peak together and give one sharp spike per cycle.
        ph.push_back(kTau * (phases.next() * 0.5 + 0.5));
    }
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) {
        const double t = time_of(i);
        double v = 0;
        for (std::size_t k = 0; k < amp.size(); ++k)
            v += amp[k] * std::sin(kTau * 15.0 * static_cast<double>(k + 1) * t + ph[k]);
        // The fourth power narrows the raised cosine into short pulses from 0 to 1, 30 a second,
        // which make the noise below puff with each firing.
        const double firing = std::pow(0.5 + 0.5 * std::cos(kTau * 30 * t), 4);
        v += 1.2 * lp(n.next()) * (0.3 + firing);
        raw[i] = static_cast<float>(v);
    }
    // The partials are already periodic, so the fade blends equal values there; it is the noise
    // that needs it. fade_ends must not be used on loops, as it would leave a gap at every repeat.
    Buffer b = loop_crossfade(raw, length, fade);
    soft_clip(b, 0.35f);
    normalize(b, 0.75f);
    return b;
}

Buffer tool_loop() {
    const int length = frames(1.0);
    const int fade = frames(0.15);
    Buffer raw(length + fade);
    Noise n(41);
    Biquad hiss = Biquad::make(Kind::bandpass, 3200, 0.9);
    Biquad lp = Biquad::make(Kind::lowpass, 900, 0.7);
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) {
        const double t = time_of(i);
        // Pump whine with a slow wobble; whole-hertz rates keep it periodic over a second.
        const double phase = kTau * 620 * t + 4.0 * std::sin(kTau * 6 * t);
        const double whine =
            std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase + 0.5);
        const double hum = std::sin(kTau * 100 * t) + 0.5 * std::sin(kTau * 200 * t);
        const double flow = hiss(n.next()) * (0.8 + 0.2 * std::sin(kTau * 3 * t));
        // Takes a second value from the same generator in each frame, so swapping this with the
        // line for flow would change the output.
        const double rumble = lp(n.next());
        raw[i] = static_cast<float>(0.35 * whine + 0.3 * hum + 0.9 * flow + 0.6 * rumble);
    }
    Buffer b = loop_crossfade(raw, length, fade);
    normalize(b, 0.7f);
    return b;
}

// Beat grid of a loop; notes past the end wrap onto the start.
struct Song {
    double bpm;
    int beats;
    LoopTrack track;
    // The beat count fixes the loop length: 16 beats at 100 a minute are 9.6 s, or 211680 frames.
    Song(double tempo, int beat_count)
        : bpm(tempo), beats(beat_count), track(frames(beat_count * 60.0 / tempo)) {}
    double beat() const { return 60.0 / bpm; }
    // Rounds from the song's start each time, so errors do not pile up from note to note. At 120
    // beats a minute beat 1 is frame 11025.
    long at(double beats_in) const { return std::lround(beats_in * beat() * kRate); }

    // Renders `voice(t)` for `seconds` from beat position `start`.
    void note(double start, double seconds, const std::function<double(double)>& voice) {
        // The voice receives time counted from the note's own start. It is called only before note
        // returns, so the lambdas below can capture loop variables by reference.
        const long first = at(start);
        const int n = frames(seconds);
        for (int i = 0; i < n; ++i)
            track.add(first + i, voice(time_of(i)));
    }
};

double pluck(double t, double hz, double decay) {
    // t must not be negative, or the ramp would turn the envelope negative; note starts its count
    // at 0.
    const double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
    return env * (std::sin(kTau * hz * t) + 0.35 * std::sin(kTau * 2 * hz * t) +
                  0.12 * std::sin(kTau * 3 * hz * t) * std::exp(-t / 0.05));
}

// Soft pad: three slightly detuned sines per note, slow attack and release.
double pad(double t, double hold, double hz) {
    // The release takes 0.7 s, so callers render at least that much beyond the hold; a shorter
    // render would cut the tail off with a click.
    const double env = adsr(t, hold, 0.35, 0.3, 0.8, 0.7);
    // The third sine sits near the octave. Dividing by 2.6, the sum of the three amplitudes, keeps
    // the result within -1..1.
    return env *
           (std::sin(kTau * hz * t) + std::sin(kTau * hz * 1.004 * t + 1.0) +
            0.6 * std::sin(kTau * hz * 0.996 * 2 * t + 2.0)) /
           2.6;
}

Buffer music_menu() {
    Song song(100, 16);  // four bars of 4/4, 9.6 s
    // C - Am - F - G, one bar each: chord tones as MIDI notes.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};  // chord-tone order of the eighth notes
    for (int bar = 0; bar < 4; ++bar) {
        const double b0 = bar * 4.0;
        const double bar_s = 4 * song.beat();
        for (int tone : chords[bar]) {
            const double hz = note_hz(tone);
            song.note(b0, bar_s + 0.8, [&](double t) { return 0.16 * pad(t, bar_s, hz); });
        }
        for (int half = 0; half < 2; ++half) {
            const double hz = note_hz(roots[bar]);
            // Each bass note is held for 1.1 s and released over 0.25 s, which fits the 1.5 s
            // rendered, so it overlaps the next one only softly.
            song.note(b0 + half * 2, 2 * song.beat() + 0.3, [&](double t) {
                return 0.45 * adsr(t, 2 * song.beat() - 0.1, 0.01, 0.3, 0.6, 0.25) *
                       (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t));
            });
        }
        for (int e = 0; e < 8; ++e) {
            const int octave = e >= 4 ? 24 : 12;
            // In the second bar, e = 5 picks chord tone 2, note 64, and adds 24 to give 88.
            const double hz = note_hz(chords[bar][arp[e]] + octave);
            song.note(b0 + e * 0.5, 1.2, [&](double t) { return 0.2 * pluck(t, hz, 0.35); });
        }
    }
    // A bell answer at the end of every second bar.
    const int bells[2][3] = {{79, 76, 72}, {79, 81, 83}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j) {
            const double hz = note_hz(bells[k][j]);
            // The answers fall on beats 6, 6.5, 7 and 14, 14.5, 15. The last begins at 9.0 s and
            // rings for 1.5 s, so its final 0.9 s wraps onto the opening.
            song.note(k * 8.0 + 6.0 + j * 0.5, 1.5, [&](double t) { return 0.12 * bell(t, hz); });
        }
    // Taken after all notes are in, so normalize sees the wrapped tails too.
    Buffer b = song.track.data;
    normalize(b, 0.7f);
    return b;
}

Buffer music_gameplay() {
    Song song(120, 20);  // five bars of 4/4, 10 s
    // Am - F - C - G - Am(turnaround) with a driving eighth-note bass.
    const int chords[5][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}};
    const int roots[5] = {45, 41, 48, 43, 45};
    // Snare and hi-hats share this generator, so no two hits are alike, and the order in which
    // they are rendered is part of the result.
    Noise n(43);
    for (int bar = 0; bar < 5; ++bar) {
        const double b0 = bar * 4.0;
        for (int e = 0; e < 8; ++e) {  // bass
            // The bass plays an octave below the listed root and jumps up an octave on the last
            // eighth of each bar.
            const double hz = note_hz(roots[bar] - 12 + (e == 7 ? 12 : 0));
            song.note(b0 + e * 0.5, 0.3, [&](double t) {
                const double env = adsr(t, 0.2, 0.004, 0.08, 0.6, 0.06);
                return 0.35 * env *
                       (std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * 2 * hz * t) +
                        0.25 * std::sin(kTau * 3 * hz * t));
            });
        }
        for (int s = 0; s < 16; ++s) {  // sixteenth-note arpeggio over the chord
            const int pattern[4] = {0, 1, 2, 1};
            // In the first bar, s = 10 picks pattern entry 2, note 64, raised by 12 for the second
            // half of the bar; the next line adds another 12, giving 88.
            const int tone = chords[bar][pattern[s % 4]] + (s >= 8 ? 12 : 0);
            const double hz = note_hz(tone + 12);
            const double accent = s % 4 == 0 ? 1.0 : 0.7;
            song.note(b0 + s * 0.25, 0.25, [&](double t) {
                const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.07);
                return 0.07 * accent * env *
                       (std::sin(kTau * hz * t) + 0.33 * std::sin(kTau * 3 * hz * t) +
                        0.2 * std::sin(kTau * 5 * hz * t));
            });
        }
        for (int tone : chords[bar]) {
            const double hz = note_hz(tone);
            song.note(b0, 4 * song.beat() + 0.7,
                      [&](double t) { return 0.1 * pad(t, 4 * song.beat(), hz); });
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = b0 + beat;
            if (beat % 2 == 0) {  // kick
                song.note(at, 0.3, [](double t) {
                    // This is the exact integral of a pitch falling from 135 Hz to 45 Hz, so the
                    // sweep needs no running phase and the voice can depend on t alone.
                    const double ph = kTau * (45 * t + 90 * 0.03 * (1 - std::exp(-t / 0.03)));
                    return 0.7 * std::sin(ph) * std::exp(-t / 0.12) * std::min(1.0, t / 0.002);
                });
            } else {  // snare: tone and noise
                // Rendered into a buffer first because the filter and the noise carry state and
                // must advance once per frame in order, while a voice is simply asked for a value
                // at time t.
                Buffer hit(frames(0.2));
                Biquad bp = Biquad::make(Kind::bandpass, 2200, 0.7);
                for (int i = 0; i < static_cast<int>(hit.size()); ++i) {
                    const double t = time_of(i);
                    hit[i] =
                        static_cast<float>((0.5 * bp(n.next()) * std::exp(-t / 0.06) +
                                            0.25 * std::sin(kTau * 185 * t) * std::exp(-t / 0.04)) *
                                           std::min(1.0, t / 0.002));
                }
                song.note(at, 0.2, [&](double t) {
                    // Converts the time back to a frame index by truncation; the clamp keeps it
                    // inside the buffer.
                    return 0.8 * hit[std::min<std::size_t>(static_cast<std::size_t>(t * kRate),
                                                           hit.size() - 1)];
                });
            }
            for (int h = 0; h < 2; ++h) {  // hi-hats on the eighths
                Buffer hat(frames(0.06));
                Biquad hp = Biquad::make(Kind::highpass, 7000, 0.7);
                for (int i = 0; i < static_cast<int>(hat.size()); ++i)
                    hat[i] = static_cast<float>(hp(n.next()) * std::exp(-time_of(i) / 0.015));
                // The off-beat hat is nearly twice as loud as the one on the beat.
                const double level = h == 1 ? 0.22 : 0.12;
                song.note(at + h * 0.5, 0.06, [&](double t) {
                    return level * hat[std::min<std::size_t>(static_cast<std::size_t>(t * kRate),
                                                             hat.size() - 1)];
                });
            }
        }
    }
    Buffer b = song.track.data;
    // Clipping the finished mix tames moments when drums, bass and chords peak together.
    soft_clip(b, 1.2f);
    normalize(b, 0.7f);
    return b;
}

struct Sound {
    const char* name;
    Buffer (*make)();
};

// Each name becomes the output file's stem, and main renders the sounds in this order.
const Sound kSounds[] = {
    {"click", click},
    {"horn", horn},
    {"engine_loop", engine_loop},
    {"tool_loop", tool_loop},
    {"drill", drill},
    {"cutter", cutter},
    {"blast", blast},
    {"shot", shot},
    {"brake", brake},
    {"jingle_complete", jingle_complete},
    {"jingle_gameover", jingle_gameover},
    {"music_menu", music_menu},
    {"music_gameplay", music_gameplay},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: gensounds OUTPUT_DIR\n");
        // With two arguments this point is reached only through --help, which counts as success; a
        // wrong argument count returns 2.
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing, and an existing
    // directory is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gensounds: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const Sound& s : kSounds) {
        bw::AudioClip clip(s.name, 1, kRate, s.make());
        const auto path = dir / (std::string(s.name) + ".wav");
        std::string error;
        // The first failure ends the run; files written before it stay in place.
        if (!bw::write_wav(path, clip, &error)) {
            std::fprintf(stderr, "gensounds: %s\n", error.c_str());
            return 1;
        }
        std::printf("%-16s %6.2f s  %s\n", s.name, clip.length(), path.c_str());
    }
    return 0;
}
