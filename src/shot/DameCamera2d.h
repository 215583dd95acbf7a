// DameCamera2d: a critically damped follower of a target's position; switching it off puts
// the global time scale back to 1.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class DameCamera2d : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothTimer = 5;

    void update() override;
    void onDisable() override;

private:
    engine::Vec3 velocity{0};
};
