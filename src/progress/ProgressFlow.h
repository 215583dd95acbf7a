// Ties the progression screen into the game's flow: on the first frame it puts the reward the
// last match left on offer (ProgressManager::SetCurrentReward) and makes the continue control
// lead back to the menu scene.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

class ProgressManager;

class ProgressFlow : public engine::Behaviour {
public:
    engine::Ref<ProgressManager> progress;
    std::string continueScene = "Menu";

    void start() override;
};
