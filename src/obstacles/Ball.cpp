/*
 * Launches a ball towards the origin; when it strikes a figure whose root has a RagdollHelper, the
 * figure goes limp and the struck body is pushed for a quarter of a second.
 */
#include "obstacles/Ball.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "obstacles/RagdollHelper.h"

void Ball::start() {
    _rboy = gameObject().getComponent<engine::Rigidbody>();
    // Grows with distance: from (0, 1, 5) the impulse is (0, -10, -50).
    if (_rboy) _rboy->addForce(transform().position() * -10.0f, engine::ForceMode::Impulse);
}

void Ball::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->tag == "Plane") return;
    auto* helper = collision.transform().root().gameObject().getComponent<RagdollHelper>();
    if (!helper) return;
    helper->setRagdolled(true);
    impactTarget = collision.rigidbody;
    impact = transform().position() * -2.0f;
    impactEndTime = engine::Time::time() + 0.25f;
    helper->BackToNormal();
}

void Ball::update() {
    if (engine::Time::time() < impactEndTime && impactTarget) impactTarget->addForce(impact, engine::ForceMode::VelocityChange);
}
