/*
 * Sweeps the body's path on each physics step and deals with what the step jumped over. start
 * measures the collider once; fixedUpdate compares the movement since previousPosition with that
 * size, then either moves the body back or hands the trigger to NotifyTrigger.
 */
#include "shot/DontGoThroughThings.h"

#include "engine/Physics.h"
#include "engine/Trace.h"

#include <algorithm>
#include <cmath>
#include <vector>

void DontGoThroughThings::start() {
    myRigidbody = getComponent<engine::Rigidbody>();
    myCollider = getComponent<engine::Collider>();
    if (myRigidbody) previousPosition = myRigidbody->position();
    if (myCollider) {
        const engine::Vec3 e = myCollider->bounds().extents;
        minimumExtent = std::min({e.x, e.y, e.z});
    }
    // With a smallest half extent of 0.45 and a skin of 0.1 the pull-back is 0.405: head-on, the
    // collider still overlaps the surface by 0.045, so the physics meets it.
    partialExtent = minimumExtent * (1 - skinWidth);
    sqrMinimumExtent = minimumExtent * minimumExtent;
}

void DontGoThroughThings::fixedUpdate() {
    if (!myRigidbody || !myCollider) return;
    const engine::Vec3 movement = myRigidbody->position() - previousPosition;
    const float sqrMovement = engine::sqrMagnitude(movement);
    if (sqrMovement > sqrMinimumExtent) {
        const float length = std::sqrt(sqrMovement);
        const engine::Vec3 direction = movement / length;
        const engine::Ray ray{previousPosition, direction};
        const auto hit = engine::Physics::raycast(ray, length, layerMask, myRigidbody.get());
        if (hit) {
            if (hit->collider->isTrigger())
                NotifyTrigger(*hit->collider);
            else
                myRigidbody->setPosition(hit->point - direction * partialExtent);
        }
    }
    // Checked and read again: a trigger's receiver may have destroyed the body, and a pulled-back
    // body starts the next sweep from its corrected place.
    if (myRigidbody) previousPosition = myRigidbody->position();
}

// Written as the physics writes an entry it found itself, before the receivers hear of it.
void DontGoThroughThings::NotifyTrigger(engine::Collider& trigger) {
    if (myCollider) engine::Trace::trigger(gameObject().name, trigger.gameObject().name);
    // Held as references and checked again before each call, since one receiver can destroy or
    // disable the next.
    std::vector<engine::Ref<engine::Behaviour>> receivers;
    for (const auto& component : trigger.gameObject().components())
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get()); behaviour && behaviour->isActiveAndEnabled())
            receivers.emplace_back(behaviour);
    for (const auto& receiver : receivers) {
        if (!receiver || !receiver->isActiveAndEnabled() || !myCollider) continue;
        receiver->onTriggerEnter(*myCollider);
    }
}
