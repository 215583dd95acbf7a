// The progression scene "Progress": the stadium of the current map behind the reward message,
// the current and next map pictures, the XP bar, CLAIM and CONTINUE, and the map-unlocked
// pop-up (ProgressManager). Ten maps, one per level environment; a won match offers 50 XP and
// a lost one 20, and map i needs 50 + 50·i XP from map i − 1.
#pragma once

#include "engine/Scene.h"

namespace scenes {

inline constexpr const char* kProgressSceneName = "Progress";

void buildProgressScene(engine::Scene& scene);

}  // namespace scenes
