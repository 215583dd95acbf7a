// AIForceToBall: an opponent's ball from the kick to its rest.
//
// Its name tells whose it is: "AIFootball0" is opponent 0's, "AIFootball1" opponent 1's, and
// a ball of any other name scores for nobody. Unlike the player's ball, its end-of-flight
// push leaves it unable to score (an opponent scores only with a ball still in flight), and
// neither push touches gravity: both set drag 2 and angular drag 2. The scheduler that places
// and kicks these balls, and their reactions to figures and the ground, are the opponents'.
#pragma once

#include "shot/BallBehaviour.h"

#include <optional>

class AIForceToBall : public BallBehaviour {
public:
    std::optional<int> owner() const override;
    void BallForce() override;
    void BallForceWhenhitPlayer() override;

private:
    void PushOn(float impulse);  // the ball is spent: it can no longer score
};
