/*
 * Ties scene names to the functions that build them and starts the sound work early. A scene is
 * loaded by the name given here, so renaming one means changing its callers too.
 */
#include "scenes/Scenes.h"

#include "device/DeviceServices.h"
#include "engine/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/DismountScene.h"
#include "scenes/FiguresScene.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ProgressScene.h"

void registerScenes() {
    // The builders are passed on as functions, not called here.
    engine::SceneManager::registerScene("2", scenes::buildGameScene);
    engine::SceneManager::registerScene(scenes::kMenuSceneName, scenes::buildMenuScene);
    engine::SceneManager::registerScene(scenes::kProgressSceneName, scenes::buildProgressScene);
    engine::SceneManager::registerScene("Demo", scenes::buildDemoScene);
    engine::SceneManager::registerScene("Figures", scenes::buildFiguresScene);
    engine::SceneManager::registerScene(scenes::kDismountSceneName, scenes::buildDismountScene);
    device::installServices();
}

void prepareScenes() { scenes::prepareGameSounds(); }
