/*
 * Builds and takes apart rotations, wraps angles and eases values over time, on top of GLM.
 * Callers pass and receive degrees, and radians appear only around the GLM and trigonometric
 * calls. The lerp functions share clamp01, so a t outside 0 to 1 holds at an end instead of
 * extrapolating.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::hex(uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat euler(float x, float y, float z) {
    return angleAxis(y, {0, 1, 0}) * angleAxis(x, {1, 0, 0}) * angleAxis(z, {0, 0, 1});
}

Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

namespace {
// fmod keeps the sign of its input, so -390 gives -30 and then 330. A tiny negative such as -1e-9
// rounds to exactly 360 when 360 is added; the last test turns that into 0.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
    // Inverse of q = qy * qx * qz: R = Ry * Rx * Rz.
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    const float sx = -m[2][1];
    // Rounding can push sx just past 1, where asin would return NaN.
    const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart,
        // so z is set to 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    // With forward straight up and the default up, the first cross product is zero and can't be
    // normalized. The x axis stands in for up, which gives r = (0, 0, 1).
    if (sqrMagnitude(r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

// From 350 to 10 the difference is -340, which becomes 20. A half turn either way comes out as
// 180, since -180 is moved up.
float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) without calling it. With dt = 0 it is 1 and temp is zero, so the
    // position stays put.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    if (std::isfinite(maxChange) && len > maxChange && len > 0) change *= maxChange / len;
    const Vec3 clampedTarget = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vec3 out = clampedTarget + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        // out already equals target here, so the velocity becomes zero and the next call starts
        // from rest.
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }

Vec3 normalizedOrZero(const Vec3& v) {
    const float l = glm::length(v);
    // Written as a negated comparison so that a NaN length is caught too.
    if (!(l > 1e-12f) || !std::isfinite(l)) return Vec3(0);
    return v / l;
}

}  // namespace engine
