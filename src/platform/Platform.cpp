#include "platform/Platform.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace platform {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace
#endif

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these SDL might reach for the console's DRM device, which is no place for a game
    // window. An empty value counts as unset, as it does for X and Wayland clients.
    if (!setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY") && !setInEnvironment("SDL_VIDEODRIVER"))
        return false;
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

namespace {

int runSession(engine::Engine& eng, const WindowOptions& options) {
    // On the heap: in the browser the window's frames run after this function has returned.
    const auto window = std::make_unique<GameWindow>(eng, options);
    std::string error;
    if (!window->open(error)) {
        engine::Log::error(error);
        return 1;
    }
    if (options.afterOpen && !options.afterOpen()) return 2;
    return window->run();
}

}  // namespace

bool leaveForMenu() {
    constexpr const char* kMenuScene = "Menu";
    if (!engine::SceneManager::has(kMenuScene) || engine::SceneManager::activeSceneName() == kMenuScene) return false;
    engine::SceneManager::loadScene(kMenuScene);
    return true;
}

bool isSoftwareRenderer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "Software Renderer", "GDI Generic"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

int chooseSamples(int asked, const std::string& glRenderer) {
    if (asked != kChooseSamples) return asked;
    return isSoftwareRenderer(glRenderer) ? 0 : 4;
}

int runWindow(engine::Engine& eng, const WindowOptions& options) {
    const int rc = runSession(eng, options);
    SDL_Quit();  // also ends SDL's D-Bus and input helpers
    return rc;
}

}  // namespace platform
