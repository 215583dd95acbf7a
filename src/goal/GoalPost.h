// GoalPost: the trigger volume in the goal mouth.
//
// A "Ball" that enters it scores for its competitor (BallBehaviour::ScoreGoal, the ball's own
// business: the player's goal is cheered with its sound, text and haptics, an opponent's only
// counts). A ball whose `isGoal` is already set never scores, so a ball bouncing out and in
// again counts once. A cheered goal flashes `GoalPostEffect` for 0.2 s.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class GoalPost : public engine::Behaviour {
public:
    bool isGoal = false;
    engine::Ref<engine::GameObject> GoalPostEffect;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine SplashEffectOn();
};
