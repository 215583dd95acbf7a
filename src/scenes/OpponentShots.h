// The opponents' shooting in the game scene: for each opponent its ball spot, the root of its
// flight points ("0" at the ball, "1" in the middle, "2" behind the goal line) with the path
// setter that redraws them before each shot, and a faint curve that shows the path it aims.
#pragma once

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "match/MatchSetup.h"

#include <memory>

namespace scenes {

// Keeps its object on another transform's position, after everything else has moved.
class PinTo : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    void lateUpdate() override {
        if (target) transform().setPosition(target->position());
    }
};

// All but the ball template, which waits for the scene's sounds (opponentBallTemplate).
OpponentShot buildOpponentShot(engine::Scene& scene, int opponent, const engine::GameObject& figure,
                               const engine::Color& colour);

}  // namespace scenes
