// The game scene "2": the pitch, the goal, the kickers, the ball and keeper templates, the
// level environments, the UI and the sounds, with every match and shot behaviour wired.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void buildGameScene(engine::Scene& scene);

}  // namespace scenes
