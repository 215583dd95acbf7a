#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"

void registerScenes() {
    engine::SceneManager::registerScene("2", scenes::buildGameScene);
    engine::SceneManager::registerScene("Demo", scenes::buildDemoScene);
}

void prepareScenes() { scenes::prepareGameSounds(); }
