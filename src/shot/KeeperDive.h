// The goal zone a shot is aimed at, and the keeper as the kicker sees it.
//
// The stroke capture classifies each shot into a Direction; the kicker, at the kick, tells the
// keeper (a KeeperDive, which the goalkeeper is) which way to dive. Both are declared here, below
// the goal, so the shot needs nothing from the folders above it.
#pragma once

#include "engine/Component.h"

#include <cstdint>

enum class Direction : std::int32_t {
    TopLeft = 0,
    DownLeft = 1,
    CenterTop = 2,
    CeterDown = 3,
    TopRight = 4,
    DownRight = 5,
};

class KeeperDive : public engine::Behaviour {
public:
    // The player has kicked towards `_balldirection`.
    virtual void SetAnim(Direction _balldirection) = 0;
};
