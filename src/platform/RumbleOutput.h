// The desktop's vibration output: each vibration (duration, amplitude 1 to 255) becomes gamepad
// rumble of that length and strength on the first game controller that has rumble motors. With
// none attached the vibrations are only traced and recorded, as in headless runs.
#pragma once

typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class RumbleOutput {
public:
    RumbleOutput();
    ~RumbleOutput();
    RumbleOutput(const RumbleOutput&) = delete;
    RumbleOutput& operator=(const RumbleOutput&) = delete;
    void controllerAdded(int deviceIndex);

private:
    SDL_GameController* controller_ = nullptr;
};

}  // namespace platform
