/*
 * Hands a waiting match reward to the progression screen, if any, and makes continue load the
 * configured scene.
 */
#include "progress/ProgressFlow.h"

#include "engine/Engine.h"
#include "progress/PendingReward.h"
#include "progress/ProgressManager.h"

void ProgressFlow::start() {
    if (!progress) return;
    if (const auto reward = PendingReward::take()) progress->SetCurrentReward(*reward);
    progress->onContinuePressed = [scene = continueScene] { engine::SceneManager::loadScene(scene); };
}
