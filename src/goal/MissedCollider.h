// MissedCollider: the solid collider behind the goal where missed balls end up.
//
// A "Ball" touching it drops under gravity; after a contact it gives no ball, of any
// competitor, gravity for 2 s. It does not touch the goal streak: a shot that ends without a
// goal ends it when the shot ends, wherever it went (BallBehaviour::EndShot), and a shot off
// a post or the crossbar that goes in keeps it.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

class MissedCollider : public engine::Behaviour {
public:
    bool iscollide = false;

    void onCollisionEnter(const engine::Collision& collision) override;
    engine::Routine missed();
};
