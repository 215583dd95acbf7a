// Player: the player's kicker.
//
// The stroke capture enables it when a stroke is released; enabling it kicks the current
// ball: the ball turns dynamic, its flight starts, and the goalkeeper is told the shot's goal
// zone. The match controller disables it whenever it hands out the next ball, so the next
// release can enable it again.
#pragma once

#include "engine/Component.h"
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

    void onEnable() override;
    void KickBall();
};
