// The pitch: one solid ground tagged "DrawSurface" (strokes are sampled on it and scored balls
// freeze on it), mown stripes along z and white markings in front of the goal.
#pragma once

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace scenes {

// Returns the grass renderer, which the level environments tint.
engine::Ref<engine::MeshRenderer> buildPitch(engine::Scene& scene);

}  // namespace scenes
