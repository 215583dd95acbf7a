// PathMover: moves its object along the player's drawn stroke and sends it off at the end.
//
// On enable it copies the stroke's points (`PathCreator.Points` of the scene's first stroke
// capture) and holds the kick animation on for 0.15 s. Every frame it steps towards the
// waypoint it is after, at `speed`, without overshooting; a waypoint counts as reached closer
// than 0.2. At the last one it speeds itself up by half for any later run, turns gravity on,
// kicks its body forward (× 8) and switches itself off. The waypoint index is not reset on a
// later enable: a follower is meant for one path (a second run ends at once, see PathMover.cpp).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Animator.h"
#include "engine/Object.h"

#include <cstdint>
#include <vector>

class PathMover : public engine::Behaviour {
public:
    std::vector<engine::Vec3> waypoints;
    float speed = 0;
    engine::Ref<engine::Animator> _anim;  // receives "Kick"

    void onEnable() override;
    void update() override;

    std::int32_t currentWaypoint() const { return current; }

private:
    engine::Routine KickOff();
    void Launch();

    std::int32_t current = 0;
    float WPradius = 0.2f;
};
