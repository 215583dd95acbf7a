// Pointer positions from SDL's window coordinates to the game's screen pixels: the drawable
// size (larger than the window on high-DPI screens), origin bottom-left, y up. Fingers come
// normalised 0..1 from the top-left of the window.
#pragma once

#include "engine/Math.h"
#include "engine/UI.h"

namespace platform {

struct PointerMap {
    int windowW = 1, windowH = 1;      // screen points
    int drawableW = 1, drawableH = 1;  // pixels

    engine::Vec2 fromWindow(float x, float y) const;
    engine::Vec2 fromFinger(float nx, float ny) const;
    // A rectangle of screen pixels (origin bottom-left) in window coordinates (origin top-left).
    engine::Rect toWindow(const engine::Rect& screen) const;
};

}  // namespace platform
