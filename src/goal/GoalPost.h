// GoalPost: the trigger volume in the goal mouth.
//
// A "Ball" that enters it scores for its owner, told by the ball behaviour it carries (never
// by its tag). A ball whose `isGoal` is already set never scores, so a ball bouncing out and
// in again counts once. The player's goal stops the flight, shows its floating text, plays
// the goal cue and a haptic impulse (medium when the shot earned the bonus), ends slow motion
// before the score is counted, and flashes `GoalPostEffect` for 0.2 s. An opponent's goal
// ("AIFootball0" or "AIFootball1") only stops the flight and counts.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AIForceToBall;

class GoalPost : public engine::Behaviour {
public:
    bool isGoal = false;
    engine::Ref<engine::GameObject> GoalPostEffect;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine SplashEffectOn();

private:
    void OpponentGoal(AIForceToBall& ball);
};
