// MissedCollider: the solid collider behind the goal where missed balls end up.
//
// A "Ball" touching it drops under gravity, and the player's ball also breaks the goal
// streak. After a contact it ignores every ball, of any competitor, for 2 s.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

class MissedCollider : public engine::Behaviour {
public:
    bool iscollide = false;

    void onCollisionEnter(const engine::Collision& collision) override;
    engine::Routine missed();
};
