/*
 * Makes a ball that hits this collider fall, then a timed flag holds off further gravity changes.
 */
#include "goal/MissedCollider.h"

#include "engine/Physics.h"
#include "shot/BallBehaviour.h"

namespace {
constexpr float kLockoutSeconds = 2;
}

void MissedCollider::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* ball = collision.gameObject;
    if (!ball || !ball->compareTag("Ball")) return;
    // Comes before the lockout test, so a ball arriving within the 2 s is still told what it
    // touched.
    if (auto* behaviour = ball->getComponent<BallBehaviour>()) behaviour->Touched(gameObject());
    if (iscollide) return;
    iscollide = true;
    if (auto* body = ball->getComponent<engine::Rigidbody>()) body->setUseGravity(true);
    startRoutine(missed());
}

engine::Routine MissedCollider::missed() {
    co_await engine::wait(kLockoutSeconds);
    iscollide = false;
}
