/*
 * Runs the stairs figure from input: a tap picks a body by raycast, limps the figure and opens a
 * short window in which update keeps pushing that body. The limb scripts added in start point back
 * here, so they share one score and one burst counter.
 */
#include "obstacles/StairDismount.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/RagdollPartScript.h"

namespace {
constexpr float kPointsAbove = 1;          // the first text of a burst, above the limb
constexpr float kPointsLine = 0.5f;        // a text's line, a little more than its 0.45 letters
constexpr float kBurstSeconds = 0.4f;
constexpr int kStackedAtMost = 4;
}  // namespace

engine::Vec3 StairDismount::nextPointsOffset() {
    const float now = engine::Time::time();
    // The gap is measured from the previous text, not the first of the burst: texts at 0, 0.3 and
    // 0.6 s count 0, 1, 2 and sit 1, 1.5 and 2 units up. A fifth wraps back to 1.
    pointsInBurst_ = lastPointsAt_ >= 0 && now - lastPointsAt_ < kBurstSeconds ? pointsInBurst_ + 1 : 0;
    lastPointsAt_ = now;
    return engine::Vec3(0, kPointsAbove + kPointsLine * static_cast<float>(pointsInBurst_ % kStackedAtMost), 0);
}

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
    // Checked after the tap, so the first push comes in the same frame.
    if (engine::Time::time() < impactEndTime) shove();
}

void StairDismount::pushTappedBody() {
    const engine::Camera* camera = gameObject().scene().mainCamera();
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(engine::Input::mousePosition());
    const std::optional<engine::RaycastHit> hit = engine::Physics::raycast(ray);
    if (!hit || !hit->rigidbody()) return;
    // Goes before the push, because limb bodies are dynamic only while the figure is ragdolled and
    // a kinematic body ignores forces.
    if (auto* helper = getComponent<RagdollHelper>()) helper->setRagdolled(true);
    impactTarget = hit->rigidbody();
    impact = ray.direction * 2.0f;
    impactEndTime = engine::Time::time() + 0.25f;
}

void StairDismount::shove() {
    if (engine::Rigidbody* target = impactTarget.get()) target->addForce(impact, engine::ForceMode::VelocityChange);
}
