#include "platform/RumbleOutput.h"

#include "engine/Haptics.h"

#include <SDL.h>

namespace platform {

RumbleOutput::RumbleOutput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) controllerAdded(i);
    engine::Haptics::setOutput([this](engine::HapticStrength s) {
        if (!controller_ || !SDL_GameControllerHasRumble(controller_)) return;
        switch (s) {
            case engine::HapticStrength::Light: SDL_GameControllerRumble(controller_, 0x2800, 0x5000, 40); break;
            case engine::HapticStrength::Medium: SDL_GameControllerRumble(controller_, 0x5000, 0x9000, 70); break;
            case engine::HapticStrength::Heavy: SDL_GameControllerRumble(controller_, 0xb000, 0xffff, 120); break;
        }
    });
}

RumbleOutput::~RumbleOutput() {
    engine::Haptics::setOutput(nullptr);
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
