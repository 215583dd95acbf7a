/*
 * Turns a ball entering the trigger into a goal, scored through the ball itself, and flashes an
 * effect when ScoreGoal returns true.
 */
#include "goal/GoalPost.h"

#include "engine/Physics.h"
#include "shot/BallBehaviour.h"

namespace {
constexpr float kSplashSeconds = 0.2f;
}  // namespace

void GoalPost::start() {
    if (GoalPostEffect) GoalPostEffect->setActive(false);
}

void GoalPost::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& ballObject = other.gameObject();
    if (!ballObject.compareTag("Ball")) return;
    BallBehaviour* ball = ballObject.getComponent<BallBehaviour>();
    if (!ball || ball->isGoal) return;
    // Set for any competitor's ball; GameManager clears it with each new player ball.
    isGoal = true;
    if (ball->ScoreGoal()) startRoutine(SplashEffectOn());
}

engine::Routine GoalPost::SplashEffectOn() {
    if (GoalPostEffect) GoalPostEffect->setActive(true);
    co_await engine::wait(kSplashSeconds);
    if (GoalPostEffect) GoalPostEffect->setActive(false);
}
