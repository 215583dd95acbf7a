#include "goal/GoalPost.h"

#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "match/AudioManager.h"
#include "match/ScoreManager.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/SmoothFollow.h"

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
    // Opponents' balls score here through AIForceToBall once the opponents are in the game.
    if (!force || force->isGoal) return;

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

engine::Routine GoalPost::SplashEffectOn() {
    if (GoalPostEffect) GoalPostEffect->setActive(true);
    co_await engine::wait(kSplashSeconds);
    if (GoalPostEffect) GoalPostEffect->setActive(false);
}
