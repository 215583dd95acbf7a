// Maths vocabulary of the game: GLM vectors and quaternions, colours, rays, and the
// small interpolation helpers the behaviours use every frame.
//
// Axes: x to the kicker's right as it faces the goal, y up, z towards the goal.
// Angles are degrees. Euler angles (x, y, z) apply z first, then x, then y: q = qy * qx * qz.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Color hex(uint32_t rgb, float a = 1);  // 0xRRGGBB
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    bool operator==(const Color&) const = default;
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();

Quat euler(const Vec3& degrees);      // q = qy * qx * qz
Quat euler(float x, float y, float z);
Vec3 eulerAngles(const Quat& q);      // degrees, each in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

float clamp01(float t);
float lerp(float a, float b, float t);           // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
float lerpAngle(float a, float b, float t);      // degrees, the short way round
float deltaAngle(float from, float to);          // in (-180, 180]
float moveTowards(float current, float target, float maxDelta);
// Critically damped follow; `velocity` is the caller's state between calls.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);
float distance(const Vec3& a, const Vec3& b);
float sqrMagnitude(const Vec3& v);
Vec3 normalizedOrZero(const Vec3& v);  // the zero vector for a zero or non-finite input

}  // namespace engine
