// Floats its object upwards and fades the world texts under it, then removes the object:
// the life of a floating "+1" over the goal.
#pragma once

#include "engine/Component.h"

namespace scenes {

class RiseAndFade : public engine::Behaviour {
public:
    float riseSpeed = 1.4f;  // metres per second
    float lifetime = 1.1f;   // seconds of game time

    void update() override;

private:
    float age_ = 0;
};

}  // namespace scenes
