/*
 * Drives a knock-down figure from the player's input. A tap picks a body by raycast and records a
 * target, a push and an end time; the frame updates then apply that push until the time runs out.
 * The limbs report back through the score scripts attached at the start.
 */
#include "obstacles/StairDismount.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/RagdollPartScript.h"

void StairDismount::start() {
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
        auto* part = body->gameObject().addComponent<RagdollPartScript>();
        part->mainScript = this;
    }
}

void StairDismount::update() {
    if (engine::Input::getMouseButtonDown(0)) pushTappedBody();
    if (engine::Input::getKeyDown(engine::Key::Space)) {
        if (auto* helper = getComponent<RagdollHelper>()) helper->setRagdolled(false);
    }
    // Checked after the tap, so the first shove falls in the frame of the tap itself.
    if (engine::Time::time() < impactEndTime) shove();
}

void StairDismount::pushTappedBody() {
    const engine::Camera* camera = gameObject().scene().mainCamera();
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(engine::Input::mousePosition());
    const std::optional<engine::RaycastHit> hit = engine::Physics::raycast(ray);
    // A tap on something without a rigidbody leaves a running shove as it was.
    if (!hit || !hit->rigidbody()) return;
    if (auto* helper = getComponent<RagdollHelper>()) helper->setRagdolled(true);
    impactTarget = hit->rigidbody();
    impact = ray.direction * 2.0f;
    impactEndTime = engine::Time::time() + 0.25f;
}

void StairDismount::shove() {
    if (engine::Rigidbody* target = impactTarget.get()) target->addForce(impact, engine::ForceMode::VelocityChange);
}
