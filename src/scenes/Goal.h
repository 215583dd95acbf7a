// The goal at the end of the pitch and everything around it that decides a shot:
// - posts and crossbar (solid, white) and a box net (solid, see-through);
// - the goal trigger in the goal mouth, with GoalPost and its splash effect, kept clear of
//   the posts by the flying ball's radius so a ball that strikes a post does not count;
// - the miss colliders (MissedCollider): a wall behind the goal, where the boards stand, and
//   the posts and crossbar, off which a ball may come to rest in front of the goal;
// - the invisible upright drawing surface in the goal line: the stroke's rays hit it, so a
//   stroke can end at any height of the goal mouth (the ball's sweep ignores it);
// - the goal particle effects (confetti), inactive until a 2-point goal.
// The trigger and the miss wall sit on the ray-ignored layer, out of the stroke's way.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <vector>

class GoalPost;

namespace scenes {

struct GoalParts {
    engine::Ref<GoalPost> goalPost;
    std::vector<engine::Ref<engine::GameObject>> particles;
};

GoalParts buildGoal(engine::Scene& scene);

}  // namespace scenes
