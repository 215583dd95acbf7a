/*
 * Synthesises each sound sample by sample: a function starts from a silent buffer, lays voices
 * into it with addAt and passes it to finish, which sets the loudness and wraps it as a clip. A
 * voice is a function of the time since its own start, usually a wave times an envelope, so it can
 * be placed anywhere in the clip. Noise and LowPass carry state between samples and rely on addAt
 * calling voices in time order. Voices may add up past 1, because finish rescales the whole mix.
 */
#include "scenes/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace scenes::sounds {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A tiny fixed-seed noise source: the sounds come out the same on every run.
class Noise {
public:
    float next() {
        // Relies on unsigned arithmetic wrapping modulo 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in a generator of this kind. The 24 left fit
        // a float exactly and map to -1 up to just under 1: 0 gives -1 and 2^23 gives 0.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 0x2545f491u;
};

// One-pole low-pass filter, for softening noise.
class LowPass {
public:
    // The share of the gap to the input that one sample closes: for 3000 Hz it is 1 - exp(-0.427),
    // about 0.35. A lower cutoff gives a smaller share and a duller sound.
    explicit LowPass(float cutoffHz) : a_(1 - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// A sine read from a table with linear interpolation: the synthesis calls it millions of times
// at start-up, and the table's error (below 1e-6) is far under what a 16-bit output can carry.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // Runs to kSize inclusive, so the last cell also has a right-hand neighbour to interpolate
        // towards.
        for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSize));
    }
    float operator()(float phase) const {
        float turns = phase * (1 / kTwoPi);
        // floor brings negative phases into range as well: -0.25 turns becomes 0.75.
        turns -= std::floor(turns);
        const float at = turns * kSize;
        // A tiny negative phase can round to a full turn, making `at` 4096; i then stays 4095,
        // frac becomes 1 and the last entry is read.
        const int i = std::min(static_cast<int>(at), kSize - 1);
        const float frac = at - static_cast<float>(i);
        return table_[i] + frac * (table_[i + 1] - table_[i]);
    }

private:
    float table_[kSize + 1];
};

// Filled during static initialisation, so no static initialiser in another source file may
// synthesise a sound: it could run first and read zeros.
const SineTable kSine;

inline float sinOf(float phase) { return kSine(phase); }

// Note 69 is 440 Hz and each 12 steps double it: 81 gives 880 Hz, 60 about 261.6 Hz.
float noteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Attack-decay-sustain-release envelope over a note of `length` seconds at time t.
float adsr(float t, float length, float attack, float decay, float sustain, float release) {
    // The release runs on after `length`, so a voice needs length + release seconds to die away
    // fully. A zero attack, decay or release divides by nothing, as its branch is then not
    // reached.
    if (t < 0 || t > length + release) return 0;
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
    if (t <= length) return sustain;
    return sustain * (1 - (t - length) / release);
}

// A soft brass-like tone: a few odd and even harmonics with falling weights.
float brass(float phase) {
    return sinOf(phase) + 0.5f * sinOf(2 * phase) + 0.3f * sinOf(3 * phase) + 0.15f * sinOf(4 * phase);
}

float triangle(float phase) {
    const float p = phase / kTwoPi - std::floor(phase / kTwoPi);
    // Starts each turn at its peak of 1 and reaches -1 halfway, unlike a sine, so it needs an
    // envelope that rises from 0 to begin without a click.
    return 4 * std::abs(p - 0.5f) - 1;
}

std::vector<float> silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// Adds `voice(t)` for t in [0, length) starting at `start` seconds.
template <class Voice>
void addAt(std::vector<float>& out, float start, float length, Voice&& voice) {
    const size_t first = static_cast<size_t>(std::max(0.0f, start) * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    // Adds to what is already there, so voices mix, and drops whatever would run past the end of
    // the buffer.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) out[first + i] += voice(static_cast<float>(i) / kRate);
}

// Scales to the clip's loudness (peaks stay below 0.8, so a few cues can overlap) and fades
// the first and last few milliseconds so no clip starts or ends in a click.
Clip finish(std::string name, std::vector<float> samples, float level, bool fadeEdges = true) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // An all-zero buffer gets gain 0 instead of a division by zero.
    const float gain = peak > 0 ? level / peak : 0;
    for (float& s : samples) s *= gain;
    if (fadeEdges) {
        // 220 samples, about 5 ms, but at most half the clip, so that the two fades do not overlap
        // in a very short one.
        const size_t fade = std::min<size_t>(samples.size() / 2, kRate / 200);
        for (size_t i = 0; i < fade; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(fade);
            samples[i] *= k;
            samples[samples.size() - 1 - i] *= k;
        }
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->samples = std::move(samples);
    return clip;
}

// A sustained note with its envelope.
auto note(int midi, float length, float (*wave)(float), float attack = 0.01f,
                                 float decay = 0.08f, float sustain = 0.7f, float release = 0.08f) {
    const float hz = noteHz(midi);
    // Captures by value, so the returned voice stays valid after this call and can be moved into
    // another lambda.
    return [=](float t) { return wave(kTwoPi * hz * t) * adsr(t, length, attack, decay, sustain, release); };
}

float sine(float phase) { return sinOf(phase); }
float bell(float phase) { return sinOf(phase) + 0.25f * sinOf(2 * phase); }

}  // namespace

Clip countdownTick() {
    std::vector<float> s = silence(0.12f);
    addAt(s, 0, 0.12f, [](float t) {
        // A 6 ms rise avoids a click; the decay is down to about 0.5% by the end of the clip.
        const float env = std::min(1.0f, t / 0.006f) * std::exp(-t * 45);
        return env * (sinOf(kTwoPi * 1320 * t) + 0.35f * sinOf(kTwoPi * 2640 * t));
    });
    return finish("tick", std::move(s), 0.6f);
}

Clip goWhistle() {
    std::vector<float> s = silence(0.6f);
    Noise noise;
    LowPass breath(3000);
    addAt(s, 0, 0.6f, [&](float t) {
        const float env = adsr(t, 0.5f, 0.02f, 0.05f, 0.9f, 0.08f);
        // Swings the loudness between 0.5 and 1, 28 times a second.
        const float trill = 0.75f + 0.25f * sinOf(kTwoPi * 28 * t);
        const float hz = 2350 + 60 * sinOf(kTwoPi * 28 * t);
        return env * (trill * sinOf(kTwoPi * hz * t) + 0.12f * breath(noise.next()));
    });
    return finish("go", std::move(s), 0.55f);
}

Clip music() {
    // 120 beats a minute, 16 beats: C, G, Am, F, four beats each.
    constexpr float beat = 0.5f;
    // 8 seconds. The last voices begin by 7.75 s and end by 7.975 s, so none is cut off at the
    // loop point.
    constexpr float loopLength = 16 * beat;
    std::vector<float> s = silence(loopLength);
    const int roots[4] = {48, 43, 45, 41};  // C3 G2 A2 F2
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const int melody[16] = {72, 76, 79, 76, 74, 71, 74, 79, 72, 76, 81, 76, 77, 76, 74, 72};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const float t0 = barStart + static_cast<float>(b) * beat;
            // Alternates the root with its octave: 48, 60, 48, 60 in the first bar.
            const int bassNote = roots[bar] + ((b % 2) ? 12 : 0);
            addAt(s, t0, beat * 0.9f, [f = note(bassNote, beat * 0.6f, triangle, 0.005f, 0.1f, 0.6f, 0.1f)](float t) {
                return 0.55f * f(t);
            });
            for (int c = 0; c < 3; ++c)
                addAt(s, t0 + beat * 0.5f, beat * 0.45f, [f = note(chords[bar][c], beat * 0.25f, triangle, 0.005f, 0.05f, 0.5f, 0.1f)](float t) {
                    return 0.12f * f(t);
                });
            addAt(s, t0, beat * 0.95f, [f = note(melody[bar * 4 + b], beat * 0.7f, bell, 0.01f, 0.1f, 0.6f, 0.15f)](float t) {
                return 0.18f * f(t);
            });
        }
    }
    // Drums: a soft kick on every beat, a hand clap on 2 and 4, hats on the off-beats.
    Noise noise;
    for (int b = 0; b < 16; ++b) {
        const float t0 = static_cast<float>(b) * beat;
        addAt(s, t0, 0.2f, [](float t) {
            // The pitch starts at 140 Hz and settles at 50, which makes the thump; hit and kick
            // use the same shape with other numbers.
            const float hz = 50 + 90 * std::exp(-t * 30);
            return 0.6f * std::exp(-t * 18) * sinOf(kTwoPi * hz * t);
        });
        if (b % 2 == 1) {
            // A new filter for each clap, so none starts from the last one's state; the noise runs
            // on, so the claps differ.
            LowPass body(2500);
            addAt(s, t0, 0.15f, [&](float t) { return 0.25f * std::exp(-t * 30) * body(noise.next()); });
        }
        addAt(s, t0 + beat * 0.5f, 0.05f, [&](float t) {
            const float n = noise.next();
            return 0.06f * std::exp(-t * 90) * n;
        });
    }
    // No edge fade here: it would be heard as a dip each time the loop comes round.
    return finish("music", std::move(s), 0.7f, false);
}

Clip goalCheer() {
    std::vector<float> s = silence(2.2f);
    Noise noise;
    LowPass low(900), mid(2200);
    addAt(s, 0, 2.2f, [&](float t) {
        // 1.4 s plus the 0.8 s release fills the 2.2 s clip exactly.
        const float swell = adsr(t, 1.4f, 0.25f, 0.3f, 0.75f, 0.8f);
        // The product of two slow sines moves the loudness unevenly between 0.7 and 1.
        const float flutter = 0.85f + 0.15f * sinOf(kTwoPi * 5.5f * t) * sinOf(kTwoPi * 1.3f * t);
        const float n = noise.next();
        return swell * flutter * (0.8f * low(n) + 0.4f * (mid(n) - low(n) * 0.5f));
    });
    const int chime[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addAt(s, 0.05f + 0.08f * static_cast<float>(i), 1.2f, [f = note(chime[i], 0.1f, sine, 0.003f, 0.3f, 0.3f, 0.8f)](float t) {
            return 0.1f * f(t);
        });
    return finish("goal", std::move(s), 0.75f);
}

Clip hit() {
    std::vector<float> s = silence(0.25f);
    Noise noise;
    LowPass thump(600);
    addAt(s, 0, 0.25f, [&](float t) {
        const float hz = 70 + 110 * std::exp(-t * 25);
        return std::exp(-t * 16) * sinOf(kTwoPi * hz * t) + 0.5f * std::exp(-t * 60) * thump(noise.next());
    });
    return finish("hit", std::move(s), 0.7f);
}

Clip winFanfare() {
    std::vector<float> s = silence(2.4f);
    const int rise[4] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        addAt(s, 0.14f * static_cast<float>(i), 0.3f, [f = note(rise[i], 0.12f, brass, 0.015f, 0.05f, 0.8f, 0.08f)](float t) {
            return 0.35f * f(t);
        });
    // The held chord enters at 0.6 s, after the last rising note began at 0.42 s. With its release
    // it ends at 2.3 s, inside the 2.4 s clip.
    for (int midi : {60, 64, 67, 72})
        addAt(s, 0.6f, 1.8f, [f = note(midi, 1.2f, brass, 0.03f, 0.2f, 0.7f, 0.5f)](float t) {
            return 0.22f * f(t) * (1 + 0.03f * sinOf(kTwoPi * 5 * t));
        });
    return finish("win", std::move(s), 0.75f);
}

Clip lossSting() {
    std::vector<float> s = silence(2.4f);
    const int fall[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float length = last ? 1.0f : 0.3f;
        const float hz = noteHz(fall[i]);
        // Leaves 0.3 s beyond the note for its 0.25 s release. The last note starts at 1.14 s and
        // is silent by 2.39 s, just inside the clip.
        addAt(s, 0.38f * static_cast<float>(i), length + 0.3f, [=](float t) {
            const float wobble = last ? 1 + 0.012f * sinOf(kTwoPi * 6 * t) : 1;
            const float bend = 1 - (last ? 0.03f : 0.015f) * std::min(1.0f, t / length);
            const float env = adsr(t, length, 0.03f, 0.1f, 0.75f, 0.25f);
            const float phase = kTwoPi * hz * bend * wobble * t;
            // The "wah": the upper harmonics open and close over each note.
            const float open = 0.2f + 0.8f * sinOf(std::numbers::pi_v<float> * std::min(1.0f, t / length));
            // `open` goes from 0.2 through 1 at mid-note back to 0.2, while the triangle keeps its
            // weight, so only the colour of the tone changes.
            return env * (triangle(phase) * 0.6f + open * 0.3f * sinOf(2 * phase) + open * 0.15f * sinOf(3 * phase));
        });
    }
    return finish("loss", std::move(s), 0.7f);
}

Clip kick() {
    std::vector<float> s = silence(0.16f);
    Noise noise;
    LowPass slap(1800);
    addAt(s, 0, 0.16f, [&](float t) {
        const float hz = 90 + 160 * std::exp(-t * 40);
        // The noise dies about four times as fast as the tone, leaving a short slap on a longer
        // thump.
        return 0.8f * std::exp(-t * 28) * sinOf(kTwoPi * hz * t) + 0.6f * std::exp(-t * 120) * slap(noise.next());
    });
    return finish("kick", std::move(s), 0.6f);
}

}  // namespace scenes::sounds
