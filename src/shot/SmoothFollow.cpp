/*
 * Eases the camera's heading and height towards the target's, then places it behind the target and
 * turns it to look there.
 */
#include "shot/SmoothFollow.h"

#include "engine/Math.h"
#include "engine/Time.h"
#include "shot/MatchRules.h"

void SmoothFollow::lateUpdate() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 targetPosition = target->position();

    const float wantedHeading = target->eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    // Damping times frame time is the share of the gap closed: 3 at 0.02 s turns the camera 6% of
    // the way.
    const float heading = engine::lerpAngle(transform().eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float currentHeight = engine::lerp(transform().position().y, wantedHeight, heightDamping * dt);

    engine::Vec3 position = targetPosition - engine::euler(0, heading, 0) * engine::Vec3(0, 0, 1) * distance;
    // Replaces the target's height left by the line above.
    position.y = currentHeight;
    transform().setPosition(position);
    transform().lookAt(targetPosition);
}

void SmoothFollow::onDisable() {
    engine::Time::setTimeScale(1);
    if (MatchRules* rules = MatchRules::current()) rules->CameraBack();
}
