// SDL events to the engine's Input: the left mouse button and the first finger on a touch
// screen are "Fire1", and their position is the pointer (touch does not also arrive as mouse
// events: SDL's touch-to-mouse emulation is off). A press that ends over a live button clicks
// it; typing goes to the focused text field. Window and app events come back as requests for
// the frame loop (quit, pause or resume, leave the match, fullscreen).
#pragma once

#include "platform/PointerMap.h"

#include <cstdint>

union SDL_Event;

namespace engine {
class Scene;
class TextInput;
struct Rect;
}

namespace platform {

struct WindowRequests {
    bool quit = false;
    bool leaveMatch = false;        // Esc
    bool toggleFullscreen = false;  // F11
    bool pause = false;             // focus lost, minimised, app to the background
    bool resume = false;            // focus back, restored, app in the foreground
};

class InputRouter {
public:
    void setMap(const PointerMap& map) { map_ = map; }
    // Feeds one event to engine::Input (or the focused text field) and notes what it asks of
    // the window in `requests`.
    void handle(const SDL_Event& e, engine::Scene& scene, WindowRequests& requests);
    // Starts SDL text input while a text field has focus (telling SDL where the field is, so an
    // on-screen keyboard leaves it in view), stops it otherwise.
    void syncTextInput(const engine::Scene& scene);

private:
    void press(const engine::Vec2& at, bool down, engine::Scene& scene);
    void key(int keycode, bool down, engine::Scene& scene, WindowRequests& requests);
    engine::Rect fieldRect(const engine::Scene& scene, const engine::TextInput& in) const;
    PointerMap map_;
    int64_t finger_ = -1;  // the finger that is "Fire1" while it is down
    bool mouseDown_ = false;
    bool textInputOn_ = false;
};

}  // namespace platform
