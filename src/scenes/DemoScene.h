// The "Demo" scene: a handful of bodies dropped onto a ground, a trigger zone that counts the
// bodies passing through it, and a behaviour that keeps dropping new ones from a routine.
// It exercises physics, triggers, templates and routines without any game class, so the
// engine can be smoke-tested headless (`football --headless --frames 600 --trace`).
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void buildDemoScene(engine::Scene& scene);

}  // namespace scenes
