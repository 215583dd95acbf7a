// Sounds: clips of PCM samples made in code, and sources that play them.
//
// `play()` starts the source's own clip from the start (replacing what the clip voice was
// playing); `playOneShot(clip)` adds a voice that overlaps the others and does not replace the
// clip. Volume and mute act on every voice of the source. The platform mixes the live
// sources' voices; in headless runs the voices still advance in game time, so `isPlaying()`
// means the same everywhere. A source plays only while it is active and enabled; disabling it
// stops its voices. Muted voices go on advancing in silence.
// play() and playOneShot() are traced: source, clip, voice volume, "play"/"oneshot",
// "muted"/"unmuted".
// The player's sound switch (`setSoundOn`) holds for every source of the process: while it is
// off, play() and playOneShot() start nothing and are not traced, and voices already playing
// go on in silence.
#pragma once

#include "engine/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0; }
};

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    void playOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1);
    bool isPlaying() const { return !voices_.empty(); }

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double cursor = 0;  // in samples of the clip
        float volumeScale = 1;
        bool oneShot = false;
    };
    std::vector<Voice>& voices() { return voices_; }
    const std::vector<Voice>& voices() const { return voices_; }
    // Advances every voice by `seconds` without producing sound; finished voices end.
    void advance(double seconds);
    // Adds this source's voices into `out` (mono, `frames` samples at `rate`) and advances them.
    void mixInto(float* out, int frames, int rate);

    // Headless runs advance the voices in update(); the window's audio device mixes them
    // instead (and so advances them) once it has set this.
    static void setMixedByDevice(bool on) { mixedByDevice_ = on; }
    static bool mixedByDevice() { return mixedByDevice_; }
    static void setSoundOn(bool on) { soundOn_ = on; }
    static bool soundOn() { return soundOn_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void trace(const AudioClip& c, float voiceVolume, bool oneShot) const;
    static inline bool mixedByDevice_ = false;
    static inline bool soundOn_ = true;
    float volume_ = 1;
    bool mute_ = false;
    std::vector<Voice> voices_;
};

}  // namespace engine
