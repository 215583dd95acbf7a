// Sound through the SDL audio device. Once per frame, on the game's own thread, the live
// audio sources are mixed (AudioSource::mixInto) into a mono buffer that keeps the device's
// queue about 50 ms ahead; there is no audio callback thread touching the scene. Without a
// device the game goes on silent and the sources advance in game time as in headless runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace platform {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False (with the reason) when no device could be opened.
    bool open(std::string& error);
    bool isOpen() const { return device_ != 0; }
    void pump(engine::Scene& scene);
    void setPaused(bool paused);

private:
    uint32_t device_ = 0;
    int rate_ = 44100;
    std::vector<float> buffer_;
};

// Mixes the live sources of `scene` into `out` (cleared first) and clamps it to [-1, 1].
void mixScene(engine::Scene& scene, float* out, int frames, int rate);

}  // namespace platform
