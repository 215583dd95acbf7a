/*
 * Turns camera settings into view and projection matrices, and keeps the trail points and
 * particles that a renderer reads. Both conversions between pixels and world use the same two
 * matrices, so a ray and a projected point agree. Trails and particles advance only while the
 * calling thread's drawing flag is on. An effect starts in play; each update then moves its
 * particles, drops the dead and emits new ones.
 */
#include "engine/Render.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

// ---- Camera ----------------------------------------------------------------------------

namespace {

float screenAspect() {
    const int w = Screen::width(), h = Screen::height();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 9.0f / 16.0f;
}

}  // namespace

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(const Vec2& screenPixels) const {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    // Pixels map to -1..1 across the screen: with a width of 800, x = 200 gives -0.5. Depth
    // follows the same range in this projection, -1 on the near plane and 1 on the far one.
    const Vec2 ndc(2 * screenPixels.x / w - 1, 2 * screenPixels.y / h - 1);
    const Mat4 inverse = glm::inverse(projectionMatrix(screenAspect()) * viewMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = Vec3(nearPoint);
    ray.direction = glm::normalize(Vec3(farPoint) - Vec3(nearPoint));
    return ray;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = projectionMatrix(screenAspect()) * viewMatrix() * Vec4(world, 1);
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // A point level with the eye has no projection, so the divide is skipped. Behind the camera w
    // is negative and x and y come out mirrored; a negative z in the result tells the caller so.
    if (std::abs(clip.w) < 1e-6f) return Vec3(0, 0, depth);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc.x + 1) * 0.5f * static_cast<float>(Screen::width()),
                (ndc.y + 1) * 0.5f * static_cast<float>(Screen::height()), depth);
}

// ---- TrailRenderer ---------------------------------------------------------------------

namespace {
// One flag per thread, so switching drawing off for a match on one thread leaves the others
// drawing.
thread_local bool gDrawing = true;
}  // namespace

bool Drawing::active() { return gDrawing; }
void Drawing::setActive(bool on) { gDrawing = on; }

void TrailRenderer::lateUpdate() {
    if (!gDrawing) return;
    const float now = Time::time();
    const auto expired = [&](const Point& p) { return now - p.time > time; };
    // Expiry comes before the distance test: an object at rest longer than `time` loses its last
    // point and gets a fresh one below.
    points_.erase(std::remove_if(points_.begin(), points_.end(), expired), points_.end());
    const Vec3 here = transform().position();
    if (points_.empty() || distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

// ---- ParticleSystem --------------------------------------------------------------------

namespace {

// Effects draw from their own generator so that a burst of sparks never shifts the game's
// seeded random sequence.
uint32_t nextEffectSeed() {
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

// A zero state would stay zero for ever, hence the odd seed set in play. The low 24 bits fit a
// float exactly, so the result can be 0 but never reaches 1.
float unitFloat(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffffu) / static_cast<float>(0x1000000);
}

Vec3 randomUnitVector(uint32_t& state) {
    const float z = 2 * unitFloat(state) - 1;
    const float a = 6.2831853f * unitFloat(state);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
}

}  // namespace

void ParticleSystem::play() {
    if (seed_ == 0) seed_ = nextEffectSeed() | 1u;
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    if (gDrawing) emit(burst);
}

void ParticleSystem::emit(int n) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 up = t.up();
    const bool inBox = shapeBox != Vec3(0);
    n = std::min(n, maxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Vec3 dir = up * (1 - spread) + randomUnitVector(seed_) * spread;
        dir = normalizedOrZero(dir);
        // At a spread of 0.5 a random direction opposite to up cancels the sum; the particle then
        // goes straight up.
        if (dir == Vec3(0)) dir = up;
        Particle p;
        p.position = origin;
        if (inBox) {
            const Vec3 u(2 * unitFloat(seed_) - 1, 2 * unitFloat(seed_) - 1, 2 * unitFloat(seed_) - 1);
            p.position += t.rotation() * (u * shapeBox);
        }
        p.velocity = dir * speed * (0.6f + 0.4f * unitFloat(seed_));
        p.age = 0;
        p.life = lifetime * (0.7f + 0.3f * unitFloat(seed_));
        p.color = unitFloat(seed_) < 0.5f ? color : color2;
        p.size = size * (0.7f + 0.6f * unitFloat(seed_));
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    if (!gDrawing) return;
    const float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += forceOverLifetime * dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    const auto dead = [](const Particle& p) { return p.age >= p.life; };
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
    // A stopped effect still gets this far, so its living particles fly on until they die.
    if (!playing_) return;
    elapsed_ += dt;
    const bool emitting = rate > 0 && (loop || elapsed_ < duration);
    if (emitting) {
        emitDebt_ += rate * dt;
        // Only whole particles are emitted and the fraction is carried over: at rate 50 and dt
        // 0.03, 1.5 are owed, 1 is emitted and 0.5 waits. The debt is paid even when the pool is
        // full, so no backlog bursts out later.
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
    if (!emitting && particles_.empty()) playing_ = false;
}

// ---- TextMesh --------------------------------------------------------------------------

void TextMesh::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Trace::text(gameObject().name, text_);
}

}  // namespace engine
