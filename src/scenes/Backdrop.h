// The stadium behind the menu and progression screens: the match's camera view of the pitch and
// goal inside the ten level environments, with the first one showing until a screen picks
// another. No ball, no kicker, nothing plays.
#pragma once

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace scenes {

// Returns the parent of the environments ("_Level"), one child per environment.
engine::Transform& buildStadiumBackdrop(engine::Scene& scene);

// Shows environment `index` of `levels` (clamped to the ones there are) and hides the others.
void showEnvironment(engine::Transform& levels, int index);

}  // namespace scenes
