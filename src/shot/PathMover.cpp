/*
 * Walks its object along a private copy of the stroke's points, taken once on enable. Each
 * update() first tests whether the current waypoint is within reach, then steps towards whichever
 * waypoint is now current. Reaching the last one calls Launch(), which hands the object to physics
 * and disables the component. The kick animation is timed by its own routine and does not delay
 * the movement.
 */
#include "shot/PathMover.h"

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shot/PathCreator.h"

#include <string>

namespace {
constexpr float kKickSeconds = 0.15f;
constexpr float kSpeedUp = 1.5f;
constexpr float kLaunchImpulse = 8;

engine::Vec3 stepTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 gap = to - from;
    const float length = engine::distance(from, to);
    // A gap of 2 with a step of 0.5 covers a quarter of it; a gap within the step returns the
    // target itself, so nothing overshoots.
    if (length <= maxStep || length == 0) return to;
    return from + gap * (maxStep / length);
}
}  // namespace

void PathMover::onEnable() {
    if (_anim) _anim->setBool("Kick", true);
    const auto strokes = gameObject().scene().liveComponents<PathCreator>();
    waypoints = strokes.empty() ? std::vector<engine::Vec3>{} : strokes.front()->Points;
    startRoutine(KickOff());
}

engine::Routine PathMover::KickOff() {
    co_await engine::wait(kKickSeconds);
    if (_anim) _anim->setBool("Kick", false);
}

// A run that starts with the index already past the path (a second enable after a completed
// run, or an empty path) does nothing: it neither moves nor launches again.
void PathMover::update() {
    const auto count = static_cast<std::int32_t>(waypoints.size());
    if (current < count && engine::distance(transform().position(), waypoints[static_cast<size_t>(current)]) < WPradius) {
        ++current;
        engine::Log::info("Current" + std::to_string(current));
        if (current == count) Launch();
    }
    // Tested again because the index may just have passed the last waypoint, and reading there
    // would run off the vector.
    if (current >= 0 && current < count) {
        const engine::Vec3 target = waypoints[static_cast<size_t>(current)];
        transform().setPosition(stepTowards(transform().position(), target, engine::Time::deltaTime() * speed));
    }
}

void PathMover::Launch() {
    speed *= kSpeedUp;
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->setUseGravity(true);
        body->addRelativeForce(transform().forward() * kLaunchImpulse, engine::ForceMode::Impulse);
    }
    setEnabled(false);
}
