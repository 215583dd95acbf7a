#include "platform/AudioOutput.h"

#include "engine/Audio.h"
#include "engine/Scene.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace platform {
namespace {

constexpr double kQueueAheadSeconds = 0.05;

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA writes its own lines to stderr while SDL probes for a sound card, a dozen of them on a
// machine without one. Our single warning says all a player needs, so ALSA's library (the one
// SDL loads itself) is given a handler that drops them.
void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA here: nothing to quieten; the handle stays open for SDL otherwise
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(dropAlsaLine);
}
#else
void quietAlsaErrors() {}
#endif

}  // namespace

void mixScene(engine::Scene& scene, float* out, int frames, int rate) {
    std::fill(out, out + frames, 0.0f);
    for (engine::AudioSource* s : scene.liveComponents<engine::AudioSource>()) s->mixInto(out, frames, rate);
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioOutput::~AudioOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        engine::AudioSource::setMixedByDevice(false);
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(std::string& error) {
    quietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    engine::AudioSource::setMixedByDevice(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::pump(engine::Scene& scene) {
    if (!device_) return;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    const int target = static_cast<int>(rate_ * kQueueAheadSeconds);
    const int frames = target - queued;
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames));
    mixScene(scene, buffer_.data(), frames, rate_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * sizeof(float)));
}

void AudioOutput::setPaused(bool paused) {
    if (!device_) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace platform
