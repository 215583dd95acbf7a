// The desktop's haptics output: impulses become gamepad rumble on the first game controller
// that has a rumble motor (none attached: impulses are only recorded, as in headless runs).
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
