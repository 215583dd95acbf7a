// Ball: a plain ball that knocks figures over. On its first frame it is pushed towards the
// world's origin, harder the farther away it starts. Touching a figure (anything but the
// "Plane" floor) knocks that figure down, keeps shoving the touched limb for 0.25 s
// (a velocity change each frame, towards the origin again) and has it get up after the
// usual delay (RagdollHelper::BackToNormal). Contacts with objects that are no knock-down
// figure are ignored.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"

class Ball : public engine::Behaviour {
public:
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Rigidbody> _rboy;
    engine::Ref<engine::Rigidbody> impactTarget;
    engine::Vec3 impact{0};
    float impactEndTime = 0;
};
