// The goalkeeper template: a figure in the keeper's colours with big gloves, carrying
// GoalKeeper. It stands facing the kickers (the spawn spot turns it round). For now it has no
// colliders of its own, so it neither blocks nor deflects shots.
#pragma once

#include "engine/Scene.h"

namespace scenes {

engine::Template goalkeeperTemplate();

}  // namespace scenes
