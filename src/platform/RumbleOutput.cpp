#include "platform/RumbleOutput.h"

#include "engine/Haptics.h"
#include "platform/WebPage.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

RumbleOutput::RumbleOutput() {
#ifdef __EMSCRIPTEN__
    // In the browser the phone itself vibrates, where its browser lets a page do that.
    engine::VibrationService::setOutput([](const engine::Vibration& v) { web::vibrate(std::max(0, v.milliseconds)); });
    return;
#endif
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) controllerAdded(i);
    engine::VibrationService::setOutput([this](const engine::Vibration& v) {
        if (!controller_ || !SDL_GameControllerHasRumble(controller_)) return;
        // Amplitude 255 is both motors at full strength; the low-frequency motor carries the
        // weight, the high one a little less, as a phone's single motor feels.
        const int amplitude = std::clamp(v.amplitude, 0, 255);
        const auto strong = static_cast<Uint16>(amplitude * 257);
        const auto weak = static_cast<Uint16>(amplitude * 200);
        SDL_GameControllerRumble(controller_, strong, weak, static_cast<Uint32>(std::max(0, v.milliseconds)));
    });
}

RumbleOutput::~RumbleOutput() {
    engine::VibrationService::setOutput(nullptr);
    if (controller_) SDL_GameControllerClose(controller_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleOutput::controllerAdded(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    if (SDL_GameControllerHasRumble(c))
        controller_ = c;
    else
        SDL_GameControllerClose(c);
}

}  // namespace platform
