// TargetHit: on every limb collider of a walking obstacle figure (MoveObstacle), what a ball
// does to that obstacle.
//
// Only the first ball to reach a standing obstacle counts until the obstacle is up again
// (`_mov->ishitted`), and each ball only its first figure (`isballgettouched`):
//   - the player's fever ball takes the obstacle away: a "Funny1" ragdoll flies off where it
//     stood, the spawner sends a replacement, the shot's goal is worth 2 and the ball flies on;
//   - the player's normal ball knocks the figure over and drops out of its flight; the goal
//     streak is broken;
//   - an opponent's ball knocks the figure over and drops out of its flight.
// Each plays the hit cue. The limbs' "Target" tag still marks them for the balls, which leave
// a limb that carries TargetHit to it (BallBehaviour), so a contact is handled once.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class AIForceToBall;
class ForceToBall;
class MoveObstacle;

class TargetHit : public engine::Behaviour {
public:
    engine::Ref<MoveObstacle> _mov;

    void onCollisionEnter(const engine::Collision& collision) override;

protected:
    bool hasFrameHooks() const override { return false; }

private:
    void HitByPlayer(ForceToBall& ball, MoveObstacle& obstacle);
    void HitByOpponent(AIForceToBall& ball, MoveObstacle& obstacle);
    bool Standing(const MoveObstacle& obstacle) const;
};
