// SmoothFollow: the slow-motion chase camera, on the main camera.
//
// While enabled and given a target, it keeps the camera `distance` behind and `height` above
// the target after animation each frame, with damped height and heading, looking at it. The
// flying player ball switches it on during a slow-motion shot; switching it off restores
// normal time and sends the camera back to the round's spot on the scoreboard.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class SmoothFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void lateUpdate() override;
    void onDisable() override;
};
