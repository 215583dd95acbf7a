// GoalekeeparHit: the keeper's blocking collider (its gloves and forearms, moving with the dive).
//
// Every contact is logged as "c." + tab + the other object's tag. A "Ball" that touches it
// drops out of its flight (gravity on, flight off, which hands a flying ball over at once):
// BallBehaviour::Saved, where the player's ball whose flight had already ended is knocked
// back off the keeper.
#pragma once

#include "engine/Component.h"

class GoalekeeparHit : public engine::Behaviour {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
};
