// DontGoThroughThings: keeps a fast ball from skipping thin colliders between physics steps.
//
// Every physics step it sweeps a ray from where the ball was at the previous step to where it
// is now (flight teleports included). A solid collider on the way pulls the ball back to just
// before the hit; a trigger on the way is told that the ball entered it, so the goal still
// counts a ball that jumped over its volume. The ball's own colliders are never a hit.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>

namespace engine {
class Rigidbody;
class Collider;
}

class DontGoThroughThings final : public engine::Behaviour {
public:
    uint32_t layerMask = engine::Layers::AllMask;
    float skinWidth = 0.1f;

    void start() override;
    void fixedUpdate() override;

private:
    void NotifyTrigger(engine::Collider& trigger);

    float minimumExtent = 0;
    float partialExtent = 0;
    float sqrMinimumExtent = 0;
    engine::Vec3 previousPosition{0};
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Collider> myCollider;
};
