// The game scene "2": the pitch, the goal, the kickers, the ball and keeper templates, the
// level environments, the UI and the sounds, with every match and shot behaviour wired.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void buildGameScene(engine::Scene& scene);

// Starts synthesising the scene's sounds on a worker thread, so the first build of the scene
// waits for them only if they are not done by then. Without it the first build makes them.
void prepareGameSounds();

}  // namespace scenes
