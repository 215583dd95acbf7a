// The input tape: every input the game reads, frame by frame, so a session can be recorded
// and played again exactly.
//
// Whoever feeds the game (the platform, the bots, a replay) goes through the same few doors:
// Input's pointer, buttons and keys, UI clicks, the focused text field's typing and edits, the
// screen size, pausing and the leave request. Each door notes its event on the tape while a
// recorder listens. Engine::frame() opens and closes a frame on the tape, so each event lands
// in the frame it was read in, either before the frame began (the window's events, pumped
// between frames) or during it (the bots, which feed from beforeInputSample). With nobody
// listening a note is one test of a pointer.
#pragma once

#include "engine/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TextEdit { Backspace, Delete, Left, Right, Home, End, Commit };

struct InputEvent {
    enum class Kind { Pointer, Button, Key, Click, Text, Compose, Edit, Pause, Resume, Size, Leave };
    explicit InputEvent(Kind k = Kind::Pointer) : kind(k) {}
    InputEvent(Kind k, Vec2 point) : kind(k), at(point) {}
    InputEvent(Kind k, std::string utf8, bool pressed = false) : kind(k), text(std::move(utf8)), down(pressed) {}
    InputEvent(Kind k, int which, bool pressed = false) : kind(k), code(which), down(pressed) {}
    Kind kind;
    Vec2 at{0, 0};     // Pointer and Click: screen pixels; Size: width and height
    std::string text;  // Button: its name; Text and Compose: the UTF-8 text
    int code = 0;      // Key: an engine::Key; Edit: a TextEdit
    bool down = false; // Button and Key
};

class InputTape {
public:
    // Hears one whole frame: its real time and the events read before and during it.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void frame(float realDeltaTime, const std::vector<InputEvent>& before,
                           const std::vector<InputEvent>& during) = 0;
    };
    static void listen(Listener* listener);  // nullptr stops listening
    // Builds the event from `args` (InputEvent's constructors) only while someone listens.
    template <class... Args>
    static void note(Args&&... args) {
        if (listener_) noteHeard(InputEvent(std::forward<Args>(args)...));
    }

    // Engine::frame() holds one for the length of each frame.
    class FrameScope {
    public:
        explicit FrameScope(float realDeltaTime);
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

    private:
        float dt_;
    };

private:
    static void noteHeard(const InputEvent& e);
    static Listener* listener_;
};

}  // namespace engine
