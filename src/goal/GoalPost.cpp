#include "goal/GoalPost.h"

#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "match/AudioManager.h"
#include "match/Competitor.h"
#include "match/ScoreManager.h"
#include "opponents/AIForceToBall.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/SmoothFollow.h"

#include <optional>

namespace {

constexpr float kSplashSeconds = 0.2f;

// From now on the ball falls under physics inside the net; stopping a running flight hands
// the ball over (and asks for the next one) through the flight's disable hook.
void DropIntoNet(engine::GameObject& ball) {
    if (auto* body = ball.getComponent<engine::Rigidbody>()) body->setUseGravity(true);
    if (auto* flight = ball.getComponent<ParabolaController_Demo>()) flight->setEnabled(false);
}

}  // namespace

void GoalPost::start() {
    if (GoalPostEffect) GoalPostEffect->setActive(false);
}

void GoalPost::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.compareTag("Ball")) return;
    ForceToBall* force = ball.getComponent<ForceToBall>();
    if (!force) {
        if (auto* opponentBall = ball.getComponent<AIForceToBall>()) OpponentGoal(*opponentBall);
        return;
    }
    if (force->isGoal) return;

    if (AudioManager* audio = AudioManager::_instance.get()) audio->SoundGoal();
    isGoal = true;
    force->isGoal = true;
    force->IsGoal();
    DropIntoNet(ball);

    ScoreManager* sm = ScoreManager::_instance.get();
    engine::Haptics::impulse(sm && sm->isRagDollTouch ? engine::HapticStrength::Medium : engine::HapticStrength::Light);
    if (sm && sm->isSlowMotion) {
        if (const engine::Camera* camera = gameObject().scene().mainCamera())
            if (auto* follow = camera->getComponent<SmoothFollow>()) follow->setEnabled(false);
        sm->isSlowMotion = false;
    }
    if (sm) sm->SetPlayerScore(1);
    startRoutine(SplashEffectOn());
}

// No sound, no haptics, no floating text and no splash: only the player's goals are cheered.
// The flight's stop hands the ball on (and places that opponent's next ball) before the goal
// is counted; a ball of another name scores for nobody.
void GoalPost::OpponentGoal(AIForceToBall& ball) {
    if (ball.isGoal) return;
    isGoal = true;
    ball.isGoal = true;
    DropIntoNet(ball.gameObject());
    ScoreManager* sm = ScoreManager::_instance.get();
    if (!sm) return;
    const std::optional<int> owner = ball.owner();
    if (owner == Competitor::kOpponent0)
        sm->AI0SetPlayerScore(1);
    else if (owner == Competitor::kOpponent1)
        sm->AI1SetPlayerScore(1);
}

engine::Routine GoalPost::SplashEffectOn() {
    if (GoalPostEffect) GoalPostEffect->setActive(true);
    co_await engine::wait(kSplashSeconds);
    if (GoalPostEffect) GoalPostEffect->setActive(false);
}
