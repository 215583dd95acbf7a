// AIForceToBall: an opponent's ball from the kick to its rest.
//
// Its name tells whose it is: "AIFootball0" is opponent 0's, "AIFootball1" opponent 1's, and
// a ball of any other name scores for nobody (and earns opponent 1's bonus). Unlike the player's ball, its end-of-flight push leaves
// it unable to score (an opponent scores only with a ball still in flight), and neither push
// touches gravity: both set drag 2 and angular drag 2. Both pushes ask the scheduler
// (AIManager) for that opponent's next ball; the end-of-flight push not once the opponent
// has finished, the knock-back always.
//
// What it meets is the figures' and the goal's business (BallBehaviour). Touching the ground
// ("DrawSurface") once it can no longer score leaves it lying as scenery: its flight,
// physics and trail are stripped, its sound stays.
#pragma once

#include "shot/BallBehaviour.h"

#include <optional>

class AIForceToBall final : public BallBehaviour {
public:
    std::optional<int> owner() const override;
    int bonusOwner() const override;

    void BallForce() override;
    void BallForceWhenhitPlayer() override;
    // No cheers: the goal counts and the ball drops into the net.
    bool ScoreGoal() override;
    // A ball whose flight was no longer running is knocked back off the heap.
    void StoppedByPyramid() override;

private:
    void PushOn(float impulse);  // the ball is spent: it can no longer score
    void NextBall(bool evenWhenFinished);
    void LandAfterGoal() override;  // lies as scenery, its sound kept
    // Opponent 0 or 1 by the ball's name, none for another name.
    std::optional<int> Opponent() const;
};
