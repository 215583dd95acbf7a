/*
 * Keeps a list of voices per source and moves a cursor through each voice's clip samples. Once
 * started, voices move by one of two routes: update() advances them by the frame's delta time, or,
 * when the device mixes, mixInto() moves them as it adds their samples to the output. Both routes
 * step through stepCursor(), so a voice wraps or ends by the same rule, and both erase the voices
 * that ended.
 */
#include "engine/Audio.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::setVolume(float v) {
    // NaN is tested first because std::clamp would return it unchanged.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setMute(bool m) { mute_ = m; }

void AudioSource::trace(const AudioClip& c, float voiceVolume, bool oneShot) const {
    Trace::audio(gameObject().name, c.name, voiceVolume, oneShot, mute_);
}

void AudioSource::play() {
    if (!clip || !soundOn_ || !isActiveAndEnabled()) return;
    // Only the clip voice goes; one-shots play on.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; }),
                  voices_.end());
    voices_.push_back({clip, 0, 1, false});
    trace(*clip, volume_, false);
}

void AudioSource::stop() { voices_.clear(); }

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c || !soundOn_ || !isActiveAndEnabled()) return;
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    voices_.push_back({c, 0, scale, true});
    trace(*c, volume_ * scale, true);
}

namespace {

// Moves a voice's cursor on; false once a voice that does not loop has run off its clip's end.
bool stepCursor(AudioSource::Voice& v, double samples, bool loops) {
    const double length = static_cast<double>(v.clip->samples.size());
    v.cursor += samples;
    if (v.cursor < length) return true;
    if (!loops || length <= 0) return false;
    // One step may span several passes: with length 100, cursor 90 and a step of 250, 340 wraps to
    // 40.
    v.cursor = std::fmod(v.cursor, length);
    return true;
}

}  // namespace

void AudioSource::advance(double seconds) {
    const auto finished = [&](Voice& v) {
        return !stepCursor(v, seconds * v.clip->sampleRate, loop && !v.oneShot);
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
}

void AudioSource::mixInto(float* out, int frames, int rate) {
    if (rate <= 0 || frames <= 0) return;
    const float gain = mute_ || !soundOn_ ? 0.0f : volume_;
    const auto mixVoice = [&](Voice& v) {
        const std::vector<float>& s = v.clip->samples;
        const bool loops = loop && !v.oneShot;
        // Clip samples per output frame: a 22050 Hz clip mixed at 44100 steps by 0.5, so
        // fractional positions need interpolating.
        const double step = static_cast<double>(v.clip->sampleRate) / rate;
        const float voiceGain = gain * v.volumeScale;
        for (int i = 0; i < frames; ++i) {
            const size_t at = static_cast<size_t>(v.cursor);
            // Ends a voice with an empty clip before s[at] is read.
            if (at >= s.size()) return false;
            const float frac = static_cast<float>(v.cursor - static_cast<double>(at));
            // The last sample blends towards the first when looping, otherwise towards silence.
            const float next = at + 1 < s.size() ? s[at + 1] : (loops ? s[0] : 0.0f);
            if (voiceGain > 0) out[i] += voiceGain * (s[at] + (next - s[at]) * frac);
            if (!stepCursor(v, step, loops)) return false;
        }
        return true;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](Voice& v) { return !mixVoice(v); }),
                  voices_.end());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { voices_.clear(); }

void AudioSource::update() {
    // Advancing here as well would move device-mixed voices twice.
    if (!mixedByDevice_) advance(Time::deltaTime());
}

}  // namespace engine
