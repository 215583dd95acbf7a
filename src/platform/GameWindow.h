// The window session behind runWindow(): the SDL window and its GL context, the renderers,
// text, audio and rumble outputs, and the frame loop that drives the engine (see Platform.h
// for the rules it keeps).
#pragma once

#include "platform/AudioOutput.h"
#include "platform/InputRouter.h"
#include "platform/MsaaTarget.h"
#include "platform/Platform.h"
#include "platform/SceneRenderer.h"
#include "platform/TextCache.h"
#include "platform/UiRenderer.h"

#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace platform {

class RumbleOutput;

class GameWindow {
public:
    GameWindow(engine::Engine& eng, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False (with one line in `error`) when the window or an OpenGL 3.3 context cannot be had.
    bool open(std::string& error);
    int run();

private:
    // One frame of the loop; false once the loop is over (quit, or a counted run's last frame).
    bool step();
    bool createContext(std::string& error);
    bool openFont(const std::string& path, std::string& why);
    void openText();
    void openAudio();
    void updateSizes();
    void pumpEvents(WindowRequests& requests);
    void apply(const WindowRequests& requests, bool& running);
    void setPaused(bool paused);
    void paceReplay(std::chrono::steady_clock::time_point frameStart, float dt);
    double renderFrame();
    bool checkGlErrors();

    engine::Engine& eng_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Made once the context exists and freed before it goes.
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<MsaaTarget> msaa_;
    AudioOutput audio_;
    std::unique_ptr<RumbleOutput> rumble_;
    InputRouter input_;
    int drawableW_ = 0, drawableH_ = 0;
    bool paused_ = false;
    bool counted_ = false;
    bool running_ = true;
    int frame_ = 0;  // frames run so far
    int rc_ = 0;     // the run's exit code
    std::chrono::steady_clock::time_point last_;  // the previous frame's start, for its length
    int glErrorsLogged_ = 0;
    int samples_ = 0;  // multisampling chosen for this renderer
};

}  // namespace platform
