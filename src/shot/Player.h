// Player: the player's kicker.
//
// The stroke capture enables it when a stroke is released; enabling it kicks the current
// ball: the ball turns dynamic, its flight starts, and the goalkeeper is told the shot's goal
// zone, and the kicker's "Kick" plays from the moment its foot meets the ball, so the ball
// leaves the swinging foot (the opponents' kickers hold the same "Kick" for a moment at their
// kicks). The match controller disables it whenever it hands out the next ball, so the next
// release can enable it again.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shot/KeeperDive.h"

#include <cstdint>
#include <string>

class PathCreator;

class Player : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Ball;
    std::string _PlayerName = "You";
    int32_t rank = 0;
    engine::Ref<PathCreator> _pathcreator;
    engine::Ref<KeeperDive> _goalkeeper;
    engine::Ref<engine::Animator> _anim;  // the kicker figure's animation; none: no kick shown
    float kickStrikeTime = 0;             // normalised time of the "Kick" state at the strike

    void onEnable() override;
    void KickBall();

private:
    engine::Routine KickPose();
};
