// AIPlayer: the kicker of one computer opponent.
//
// For now it carries only what the scoreboard writes at the end of a match: the opponent's
// finishing place and its display name (drawn from the opponent's name pool). The opponent's
// own shooting comes with the opponents' scheduler.
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>

class AIPlayer : public engine::Behaviour {
public:
    std::int32_t Rank = 0;    // finishing place, 0 = first
    std::string _PlayerName;  // set when the scoreboard names the competitors
};
