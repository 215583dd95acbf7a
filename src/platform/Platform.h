// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, the renderer of the
// engine's models, text through SDL_ttf, sound through the SDL audio device and pointer input.
//
// runWindow() owns the frame loop: it feeds SDL events to engine::Input (mouse and the first
// finger are "Fire1" and the pointer, in drawable pixels with the origin bottom-left), runs
// eng.frame() with the measured real frame time, mixes the live audio sources, renders and
// presents. Losing focus or going to the background pauses the engine and saves the settings;
// coming back resumes with a fresh frame clock. Esc leaves for the "Menu" scene when there is
// one (and it is not the current one), else quits; F11 toggles fullscreen. Pausing, resuming
// and Esc are noted on the input tape (engine/InputTape.h) with the player's input.
// A counted run (frames >= 0) is a reproducible run: it steps a fixed 1/60 s per frame, does not
// pause on focus changes, and writes the screenshot (if asked) of its last frame.
// In the browser build the same window is a canvas on WebGL 2, and the browser calls its frames
// (WebPage.h); docs/web.md lists what else differs there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// Timing of one rendered frame, in milliseconds.
struct FrameTiming {
    double engineMs = 0;  // eng.frame(): input, physics, behaviours
    double renderMs = 0;  // building and submitting the draws, and presenting
    double presentMs = 0; // of which presenting (the software rasteriser finishing the frame)
    int draws = 0;        // draw calls of the frame
    double totalMs = 0;   // the whole frame, events and audio included
    double cpuMs = 0;     // CPU time of the whole process (rasteriser threads included)
};

// Multisampling left to the renderer: 4 samples on a graphics card, none on a software
// rasteriser, where 4x more than doubles the CPU time of every frame.
constexpr int kChooseSamples = -1;
int chooseSamples(int asked, const std::string& glRenderer);
bool isSoftwareRenderer(const std::string& glRenderer);

// A recording played in the window in place of the player (app/Replay.h): it gives each
// frame's real time, having applied the inputs read before that frame. The window then feeds no
// input of its own and ignores focus changes; the player's first key, click or touch ends the
// replay, and it is paced to the recorded frame times.
class FrameFeed {
public:
    virtual ~FrameFeed() = default;
    virtual std::optional<float> nextFrame() = 0;  // none: the recording is over
};

struct WindowOptions {
    int width = 540, height = 960;  // window size in screen points
    int frames = -1;                // -1: until the player quits
    std::string screenshotPath;     // PNG of the last frame of a counted run
    std::string fontPath;           // overrides the font lookup
    int samples = kChooseSamples;   // multisampling of the frame; 0 or 1 for none
    // Runs once the window is up, before the first frame (the program loads its first scene
    // here, while work started earlier finishes); false ends the run with exit code 2.
    std::function<bool()> afterOpen;
    std::function<void()> beforeFrame;       // called before each eng.frame()
    std::function<void()> afterFrame;        // called after each eng.frame()
    FrameFeed* replay = nullptr;             // plays a recording instead of the player's input
    std::vector<FrameTiming>* timings = nullptr;  // filled per frame when set (benchmarks)
};

// What Esc asks for: the "Menu" scene when there is one and it is not the current scene (the
// load happens at the end of the frame); false when there is none, and the run should end.
bool leaveForMenu();

// True when SDL can open its video subsystem (a display is reachable). The subsystem is left
// running for the window, so it is started only once; runWindow() ends it.
bool displayAvailable();

// Runs the window until quit or `frames` frames; returns the process exit code. Without
// OpenGL 3.3 it logs one line and returns 1.
int runWindow(engine::Engine& eng, const WindowOptions& options);

}  // namespace platform
