// The pointer, buttons and keys as the game sees them in one frame.
//
// The platform (or a test, or the autoplay bot) feeds events at any time; the engine samples
// them at the start of each frame. Each button changes at most once per frame, so a press and
// a release that arrive before the same frame show as "down" in that frame and "up" in the
// next — a quick tap is never lost. "Fire1" is the primary pointer: mouse button 0 or a touch.
// Screen positions are pixels with the origin at the bottom-left, y up. Everything fed is
// noted on the input tape (InputTape.h) while a recording listens.
#pragma once

#include "engine/Math.h"

#include <deque>
#include <map>
#include <string>

namespace engine {

enum class Key { Space, Escape, Return, Backspace, F11, Left, Right, Up, Down };

class Input {
public:
    static bool getButton(const std::string& name);
    static bool getButtonDown(const std::string& name);
    static bool getButtonUp(const std::string& name);
    static bool getMouseButton(int i) { return i == 0 && getButton("Fire1"); }
    static bool getMouseButtonDown(int i) { return i == 0 && getButtonDown("Fire1"); }
    static bool getMouseButtonUp(int i) { return i == 0 && getButtonUp("Fire1"); }
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static Vec2 mousePosition() { return pointer_; }

    // Feeding side.
    static void pushButton(const std::string& name, bool down);
    static void pushKey(Key k, bool down);
    static void setPointer(const Vec2& screenPixels);
    static void reset();

    // Called by the engine at the start of a frame.
    static void sample();

private:
    struct State {
        bool held = false, down = false, up = false;
        std::deque<bool> pending;
    };
    static std::map<std::string, State> buttons_;
    static std::map<Key, State> keys_;
    static Vec2 pointer_;
    static Vec2 pendingPointer_;
};

// The size of the screen the game renders to, in pixels (the window's drawable size, or the
// headless default of 540×960).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h);  // a change is noted on the input tape

private:
    static int width_;
    static int height_;
};

}  // namespace engine
