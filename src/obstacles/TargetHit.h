// TargetHit: on every limb collider of a walking obstacle figure (MoveObstacle), what a ball
// does to that obstacle (FigureHits.h).
//
// Only the first ball to reach a standing obstacle counts until the obstacle is up again
// (`_mov->ishitted`), and each ball only its first figure (`isballgettouched`). The limbs'
// "Target" tag still marks them for the figures' other rule (RagdollperAll), which leaves a
// limb that carries TargetHit to it, so a contact is handled once.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class MoveObstacle;

class TargetHit : public engine::Behaviour {
public:
    engine::Ref<MoveObstacle> _mov;

    void onCollisionEnter(const engine::Collision& collision) override;
};
