/*
 * Adds a parabolic rise to a straight-line interpolation between two points.
 */
#include "obstacles/MathParabola.h"

#include <algorithm>

engine::Vec3 MathParabola::Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t) {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    const engine::Vec3 m = start + (end - start) * clamped;
    // With height 5, t = 0.5 gives 10 - 5 = 5, t = 1 gives 0 and t = 2 gives 40 - 80 = -40.
    const float f = 4 * height * t - 4 * height * t * t;
    return {m.x, f + start.y + (end.y - start.y) * clamped, m.z};
}
