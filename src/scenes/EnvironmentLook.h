// The sky, fog and light of one level environment. When its environment object is activated
// (the match activates exactly one), it writes its colours into the scene's render settings
// and tints the pitch; the fog's end distance stays with the rounds.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace scenes {

class EnvironmentLook : public engine::Behaviour {
public:
    engine::Color skyTop;
    engine::Color skyHorizon;
    engine::Color fogColor;
    engine::Color ambient;
    engine::Color sunColor;
    engine::Vec3 sunDirection{-0.3f, -1.0f, 0.5f};
    engine::Ref<engine::MeshRenderer> pitch;
    engine::Color grass;
    engine::Color grassStripe;

    void onEnable() override;
};

}  // namespace scenes
