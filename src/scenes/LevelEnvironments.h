// The ten level environments under `_Level`, one per stored "CurrentLevel" 0 to 9. Each is an
// inactive-by-default child with its own stadium colours and props and an EnvironmentLook
// with its sky, fog and light; the match activates the one it plays in.
#pragma once

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace scenes {

inline constexpr int kLevelEnvironmentCount = 10;

// Builds "_Level" with its ten children and returns its transform.
engine::Transform& buildLevelEnvironments(engine::Scene& scene, const engine::Ref<engine::MeshRenderer>& pitch);

}  // namespace scenes
