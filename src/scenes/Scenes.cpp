#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "scenes/DemoScene.h"

void registerScenes() {
    engine::SceneManager::registerScene("Demo", scenes::buildDemoScene);
}
