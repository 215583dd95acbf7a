/*
 * Turns an object into a single falling body and takes it out of the physics in stages. addTipOver
 * copies the times into the component it has just added, and start() pushes the body and launches
 * the Fall routine that reads them. All three times count from that start, so Fall waits only for
 * the differences between them.
 */
#include "scenes/TipOver.h"

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace scenes {

namespace {
constexpr float kHeight = 1.85f;
}  // namespace

void TipOver::start() {
    if (auto* body = getComponent<engine::Rigidbody>())
        body->addTorque(-transform().right() * turn, engine::ForceMode::Impulse);
    startRoutine(Fall());
}

engine::Routine TipOver::Fall() {
    co_await engine::wait(landSeconds);
    // With both times at 1.5 the kinematic stage is skipped and the parts go at once; with 1 and 2
    // the body lies kinematic for 1 s first.
    if (clearSeconds > landSeconds) {
        if (auto* body = getComponent<engine::Rigidbody>()) body->setKinematic(true);  // down: it lies still
        co_await engine::wait(clearSeconds - landSeconds);
    }
    if (auto* collider = getComponent<engine::Collider>()) engine::destroy(collider);
    if (auto* body = getComponent<engine::Rigidbody>()) engine::destroy(body);
    // A goneSeconds of 0 ends the routine here; with 4 after a clearSeconds of 1.5 the object goes
    // 2.5 s later.
    if (goneSeconds <= clearSeconds) co_return;
    co_await engine::wait(goneSeconds - clearSeconds);
    engine::destroy(&gameObject());
}

engine::Rigidbody& addTipOver(engine::GameObject& root, const TipOverSpec& spec) {
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setMass(spec.mass);
    body->drag = spec.drag;
    body->setContinuousCollision(false);
    root.addComponent<engine::CapsuleCollider>()->set(spec.radius, kHeight, 1, engine::Vec3(0, spec.centreY, 0));
    auto* tip = root.addComponent<TipOver>();
    tip->turn = spec.turn;
    tip->landSeconds = spec.landSeconds;
    tip->clearSeconds = spec.clearSeconds;
    tip->goneSeconds = spec.goneSeconds;
    return *body;
}

}  // namespace scenes
