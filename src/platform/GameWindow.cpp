/*
 * Opens the window with its graphics, text and sound, then runs the game frame by frame until a
 * quit, the end of a replay or a set number of frames. open() must succeed before run(), as the
 * loop uses the context and renderers it makes. In step() events become requests, the requests
 * change the pause and running state, the engine advances unless paused, and the result is drawn
 * and presented. The time base last_ is reset whenever a pause ends, so idle time does not reach
 * the engine.
 */
#include "platform/GameWindow.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/FontLocator.h"
#include "platform/RumbleOutput.h"
#include "platform/Gl.h"
#include "platform/Screenshot.h"
#include "platform/WebPage.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

constexpr float kCountedFrameTime = 1.0f / 60.0f;
// Upper limit for a measured frame: after a stall of 2 s the game advances by 0.25 s.
constexpr float kLongestFrame = 0.25f;
constexpr int kMaxGlErrorLines = 8;
#ifdef __EMSCRIPTEN__
constexpr bool kCanQuit = false;  // a page is closed by its browser, never quit by the game
#else
constexpr bool kCanQuit = true;
#endif

// CPU time is summed over the process's threads, so it can exceed the elapsed time of a frame.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Taken while the program's statics are set up, before main: the start the player waits from.
const auto kProgramStart = std::chrono::steady_clock::now();

}  // namespace

// A negative frame count means no limit. Zero is a counted run too, and its first step() ends it.
GameWindow::GameWindow(engine::Engine& eng, const WindowOptions& options)
    : eng_(eng), options_(options), counted_(options.frames >= 0) {}

// The order matters: the renderers release their GL objects while the context still exists, and
// the context goes before its window. audio_ is held by value, so it closes after this body has
// run.
GameWindow::~GameWindow() {
    rumble_.reset();
    scene_.reset();
    ui_.reset();
    text_.reset();
    msaa_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::open(std::string& error) {
    // SDL can synthesise mouse events from touches and the reverse; with both off, one tap does
    // not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!createContext(error)) return false;
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>();
    text_ = std::make_unique<TextCache>();
    msaa_ = std::make_unique<MsaaTarget>();
    std::string why;
    if (!scene_->init(why) || !ui_->init(why)) {
        error = "the renderer's shaders do not build: " + why;
        return false;
    }
    SDL_StopTextInput();
    openText();
    openAudio();
    // Must exist before the first pumpEvents(), which uses it without a check.
    rumble_ = std::make_unique<RumbleOutput>();
    updateSizes();
    return true;
}

bool GameWindow::createContext(std::string& error) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    {
#ifdef __EMSCRIPTEN__
        // WebGL 2 is OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // Smooth edges come from our own multisampled target (MsaaTarget), not the window's.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        window_ = SDL_CreateWindow("Football", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, flags);
        // Without a window the context stays null, so the single test below catches both failures.
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) {
        error = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The version comes as major times ten plus minor: 3.3 is 33, and 31 is reported as "3.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
        return false;
    }
    // Counted runs do not wait for the display; others present in step with it.
    SDL_GL_SetSwapInterval(counted_ ? 0 : 1);  // in the browser the frames follow the display anyway
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#else
    const std::string renderer = web::graphicsRenderer();
#endif
    samples_ = chooseSamples(options_.samples, renderer);
    engine::Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      renderer + ", " + (samples_ > 1 ? std::to_string(samples_) + "x multisampling" : "no multisampling"));
    return true;
}

bool GameWindow::openFont(const std::string& path, std::string& why) {
    const std::optional<FontFiles> files = FontLocator::find(path);
    if (!files) {
        why = path.empty() ? "no DejaVu Sans font found (install fonts-dejavu-core or pass --font)"
                           : "cannot read the font " + path;
        return false;
    }
    return text_->open(*files, why);
}

// A font the player named that cannot be used is no reason to show no text at all.
void GameWindow::openText() {
    std::string why;
    if (!options_.fontPath.empty()) {
        if (openFont(options_.fontPath, why)) return;
        engine::Log::warning(why + "; using the default font");
    }
    if (!openFont("", why)) engine::Log::error(why + "; texts will not show");
}

void GameWindow::openAudio() {
    std::string why;
    if (!audio_.open(why)) engine::Log::warning("no audio device (" + why + "); the game goes on silent");
}

// Window size and drawable size differ on high-density screens: a window of 1280x720 may have
// 2560x1440 pixels. The pointer map receives both, while drawing and engine::Screen use pixels.
// step() calls this before the events, so they meet current sizes.
void GameWindow::updateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    input_.setMap(PointerMap{ww, wh, drawableW_, drawableH_});
    engine::Screen::setSize(drawableW_, drawableH_);
}

namespace {
// During a replay the player's first key, click or touch ends it.
bool stopsReplay(const SDL_Event& e) {
    return e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
}
}  // namespace

void GameWindow::pumpEvents(WindowRequests& requests) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Controllers are announced to the rumble output during a replay as well, although the
        // input router then receives no events.
        if (e.type == SDL_CONTROLLERDEVICEADDED) rumble_->controllerAdded(e.cdevice.which);
        if (!options_.replay)
            input_.handle(e, eng_.scene(), requests);
        else if (stopsReplay(e))
            requests.quit = true;
    }
}

// A replay runs no faster than it was played: each frame lasts at least its recorded time.
void GameWindow::paceReplay(std::chrono::steady_clock::time_point frameStart, float dt) {
    // What is left after the frame's work: 20 ms recorded and 7.5 ms spent leave 12.5, a sleep of
    // 12. Negative rests must not reach the unsigned cast.
    const double leftMs = dt * 1000.0 - msSince(frameStart);
    if (leftMs >= 1) SDL_Delay(static_cast<Uint32>(leftMs));
}

void GameWindow::setPaused(bool paused) {
    // Repeated requests stop here, so the tape gets one note per real change and the settings are
    // not saved again.
    if (paused == paused_) return;
    paused_ = paused;
    engine::InputTape::note(paused ? engine::InputEvent::Kind::Pause : engine::InputEvent::Kind::Resume);
    eng_.setPaused(paused);
    audio_.setPaused(paused);
    if (paused) engine::Settings::save();
}

void GameWindow::apply(const WindowRequests& r, bool& running) {
    if (r.quit) running = false;
    if (r.toggleFullscreen) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (r.leaveMatch) {
        engine::InputTape::note(engine::InputEvent::Kind::Leave);
        // When leaveForMenu() returns false the run ends, except in the browser, where kCanQuit
        // keeps it going.
        if (!leaveForMenu() && kCanQuit) running = false;
    }
    // A counted run is reproducible: the window manager's focus games do not stop it.
    if (!counted_ && r.pause && !r.resume) setPaused(true);
    // If one batch of events asks for both, the pause above is skipped and the resume wins.
    if (!counted_ && r.resume) setPaused(false);
}

// Draws back to front: scene, interface, then the pause overlay. The multisampled target is
// resolved after the last of them, or later drawing would be missing from the picture; without
// that target there is nothing to resolve.
double GameWindow::renderFrame() {
    const auto start = std::chrono::steady_clock::now();
    const bool offscreen = msaa_->bind(drawableW_, drawableH_, samples_);
    scene_->render(eng_.scene(), drawableW_, drawableH_, *text_);
    ui_->render(eng_.scene(), drawableW_, drawableH_, *text_);
    if (paused_) ui_->renderPaused(drawableW_, drawableH_, *text_);
    if (offscreen) msaa_->resolve();
    text_->endFrame();
    return msSince(start);
}

bool GameWindow::checkGlErrors() {
    bool clean = true;
    // GL can hold several errors at once, so they are drained until none is left; otherwise an old
    // one would show up in a later frame. Logging stops after eight lines for the whole session.
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        clean = false;
        if (glErrorsLogged_++ < kMaxGlErrorLines) {
            char line[64];
            std::snprintf(line, sizeof line, "GL error 0x%04x", static_cast<unsigned>(err));
            engine::Log::error(line);
        }
    }
    return clean;
}

int GameWindow::run() {
    // Starts the clock here, so time spent opening the window does not count towards the first
    // frame.
    last_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop; hiding the page is the phone's going to the background.
    web::onVisibilityChange([this](bool hidden) {
        setPaused(hidden);
        // Time spent hidden must not count as one long frame.
        if (!hidden) last_ = std::chrono::steady_clock::now();
        web::persistIfChanged(engine::Settings::path());
    });
    web::runFrames([this] { return step(); });
#endif
    while (step()) {
    }
    return rc_;
}

// Runs one frame in a fixed order: sizes, events, requests, engine, sound, drawing, presenting.
// Paused frames skip engine and sound but are still drawn, and they count in frame_. A quit
// returns before anything is drawn.
bool GameWindow::step() {
    if (!running_ || (counted_ && frame_ >= options_.frames)) return false;
    const int frame = frame_++;
    const auto frameStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    float replayDt = 0;
    updateSizes();
    WindowRequests requests;
    pumpEvents(requests);
    const bool wasPaused = paused_;
    apply(requests, running_);
    if (wasPaused && !paused_) last_ = std::chrono::steady_clock::now();
    if (!running_) return false;
    input_.syncTextInput(eng_.scene());

    FrameTiming timing;
    if (paused_) {
#ifndef __EMSCRIPTEN__
        // With a null event the wait leaves the event in the queue for the next pumpEvents(). It
        // wakes early on input, otherwise the paused picture is redrawn about ten times a second.
        SDL_WaitEventTimeout(nullptr, 100);  // the browser's frames already wait for the display
#endif
    } else {
        const auto now = std::chrono::steady_clock::now();
        const float measured = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        float dt = counted_ ? kCountedFrameTime : std::clamp(measured, 0.0f, kLongestFrame);
        if (options_.replay) {
            // The recorded length replaces the measured or fixed one, so the engine gets the same
            // steps as when the tape was made; the tape's end ends the run.
            const std::optional<float> recorded = options_.replay->nextFrame();
            if (!recorded) {
                running_ = false;
                return false;
            }
            dt = *recorded;
        }
        if (options_.beforeFrame) options_.beforeFrame();
        const auto engineStart = std::chrono::steady_clock::now();
        eng_.frame(dt);
        timing.engineMs = msSince(engineStart);
        if (options_.afterFrame) options_.afterFrame();
        audio_.pump(eng_.scene());
        replayDt = dt;
    }
#ifdef __EMSCRIPTEN__
    web::persistIfChanged(engine::Settings::path());
#endif
    const auto renderStart = std::chrono::steady_clock::now();
    renderFrame();
#ifndef __EMSCRIPTEN__
    // WebGL's getError waits for the whole frame to be drawn; the browser's console reports
    // WebGL errors by itself.
    checkGlErrors();
#endif
    const bool lastFrame = counted_ && frame + 1 == options_.frames;
    // Read before the swap, since the back buffer's contents are undefined afterwards. A failed
    // write shows in the exit code, not by stopping the frame.
    if (lastFrame && !options_.screenshotPath.empty()) {
        std::string why;
        glReadBuffer(GL_BACK);
        if (!Screenshot::write(options_.screenshotPath, drawableW_, drawableH_, why)) {
            engine::Log::error(why);
            rc_ = 1;
        }
    }
    const auto presentStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(window_);
    timing.presentMs = msSince(presentStart);
    if (frame == 0)
        engine::Log::info("first frame presented " + std::to_string(std::lround(msSince(kProgramStart))) +
                          " ms after start");
    timing.draws = scene_->drawCount();
    // Spans drawing, a possible screenshot and the swap, so presentMs is contained in this figure
    // and must not be added to it.
    timing.renderMs = msSince(renderStart);
    timing.totalMs = msSince(frameStart);
    timing.cpuMs = processCpuMs() - cpuStart;
    if (options_.timings) options_.timings->push_back(timing);
    // Comes after the timings are stored, so the sleep is not counted as work. A paused frame has
    // length 0 and does not sleep.
    if (options_.replay) paceReplay(frameStart, replayDt);
    return true;
}

}  // namespace platform
