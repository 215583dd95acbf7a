// The arc a prop flies along: from `start` to `end` with its top `height` above the straight
// line between them, at t = 0.5. The ground track (x, z) and the straight line's height stop
// at the ends of [0, 1], but the arc's own rise does not: past t = 1 the object keeps the end
// point's ground track and its height keeps following 4·h·t − 4·h·t², falling away below.
#pragma once

#include "engine/Math.h"

class MathParabola {
public:
    static engine::Vec3 Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t);
};
