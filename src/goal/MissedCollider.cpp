/*
 * Ends the player's streak on a miss and makes the ball fall, then ignores contacts for a while.
 */
#include "goal/MissedCollider.h"

#include "engine/Physics.h"
#include "match/ScoreManager.h"
#include "shot/ForceToBall.h"

namespace {
constexpr float kLockoutSeconds = 2;
}

void MissedCollider::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* ball = collision.gameObject;
    // After a contact at 0 s, a ball arriving at 1 s returns here: its gravity and the streak stay
    // as they were.
    if (!ball || !ball->compareTag("Ball") || iscollide) return;
    if (ball->getComponent<ForceToBall>())
        if (ScoreManager* sm = ScoreManager::_instance.get()) sm->ContinuesShot = 0;
    iscollide = true;
    if (auto* body = ball->getComponent<engine::Rigidbody>()) body->setUseGravity(true);
    startRoutine(missed());
}

engine::Routine MissedCollider::missed() {
    co_await engine::wait(kLockoutSeconds);
    iscollide = false;
}
