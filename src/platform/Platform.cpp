#include "platform/Platform.h"

#include "engine/Log.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {
bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these SDL might reach for the console's DRM device, which is no place for a game
    // window. An empty value counts as unset, as it does for X and Wayland clients.
    if (!setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY") && !setInEnvironment("SDL_VIDEODRIVER"))
        return false;
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

namespace {

int runSession(engine::Engine& eng, const WindowOptions& options) {
    GameWindow window(eng, options);
    std::string error;
    if (!window.open(error)) {
        engine::Log::error(error);
        return 1;
    }
    return window.run();
}

}  // namespace

int runWindow(engine::Engine& eng, const WindowOptions& options) {
    const int rc = runSession(eng, options);
    SDL_Quit();  // also ends SDL's D-Bus and input helpers
    return rc;
}

}  // namespace platform
