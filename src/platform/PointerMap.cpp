/*
 * Converts between top-left window or finger coordinates and bottom-left drawable pixels by
 * scaling and flipping y.
 */
#include "platform/PointerMap.h"

#include <algorithm>

namespace platform {

engine::Vec2 PointerMap::fromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(1, windowW));
    const float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(1, windowH));
    // With a 540x960 window and a 1080x1920 drawable, (100, 60) becomes (200, 1800).
    return engine::Vec2(x * sx, static_cast<float>(drawableH) - y * sy);
}

engine::Vec2 PointerMap::fromFinger(float nx, float ny) const {
    return engine::Vec2(nx * static_cast<float>(drawableW), (1 - ny) * static_cast<float>(drawableH));
}

engine::Rect PointerMap::toWindow(const engine::Rect& screen) const {
    const float sx = static_cast<float>(windowW) / static_cast<float>(drawableW);
    const float sy = static_cast<float>(windowH) / static_cast<float>(drawableH);
    // The top edge, y + h, becomes the window y, so the height is subtracted too.
    return {screen.x * sx, (static_cast<float>(drawableH) - screen.y - screen.h) * sy, screen.w * sx, screen.h * sy};
}

}  // namespace platform
