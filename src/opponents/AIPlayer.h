// AIPlayer: the kicker of one computer opponent.
//
// The scheduler (AIManager) hands it each new ball (`AIFootball`) and switches it off while
// the ball is prepared; each time it is switched on again it waits 1 s or 2 s and kicks: the
// ball leaves its spot (no longer kinematic) and starts its flight. The kick also holds the
// figure's "Kick" animation on for 0.15 s. The scoreboard writes the opponent's display name
// and, at the end of the match, its finishing place.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Animator.h"

#include <cstdint>
#include <string>

class AIPlayer : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Ball;            // the ball of the armed kick; not read by the game
    engine::Ref<engine::GameObject> AIFootball;     // the ball the next kick launches
    std::string _PlayerName;                        // set when the scoreboard names the competitors
    std::int32_t Rank = 0;                          // finishing place, 0 = first
    engine::Ref<engine::Animator> _anim;            // the figure's animation; receives "Kick"

    void onEnable() override;  // arms the kick timer
    void KickBall();

private:
    engine::Routine KickBallTimer();
    engine::Routine KickPose();
};
