// The round obstacles of the game scene "2": the obstacle figures' templates, the anchors and
// spots they are placed on, the walkers' paths and two pyramid groups, all in the player's
// shooting lane between the ball spots and the goal.
//
// Each round's obstacle stands 9 to 12 m in front of that round's ball spot, right across
// the line from the ball to the goal mouth: a stroke drawn straight at the middle of the goal
// runs into it, one that curves high or wide of it passes. Round 1 has a walker gliding across
// the lane ("F5"), rounds 2 and 3 a figure standing on one of four spots ("F0", "F1"),
// round 4 walkers side-stepping across ("F4", and "6" the other way), round 5 a pyramid of
// three figures (two standing, one on their shoulders) on one of four spots.
//
// Obstacle figures wear orange; their limbs are tagged "Target" and their root carries a
// gravity-free rigid body, RagdollHelper and MoveObstacle (whose blink hides "Body", child 1).
// A pyramid's limbs are tagged "PyramindPerson" and lead back to their figure through
// RagdollperAll; each figure carries PyramidPerson: the top one brings down both figures
// under it, a bottom one brings down itself and the top one.
#pragma once

#include "engine/Scene.h"
#include "match/MatchSetup.h"

#include <string>

namespace scenes {

// The template of an obstacle figure of kind `kind` (MoveObstacle's PlayerName).
engine::Template obstacleTemplate(std::string name, std::string kind);

// A pyramid group under `parent`, inactive, its figures animated and kinematic.
engine::GameObject& buildPyramid(engine::Scene& scene, const std::string& name);

// Adds the anchors, paths and pyramids to the scene and fills `obstacles`.
void buildObstacles(engine::Scene& scene, MatchObstacles& obstacles);

}  // namespace scenes
