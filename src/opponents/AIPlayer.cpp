/*
 * Kicks once per switch-on: enabling starts a timer, the timer releases the ball into flight, and
 * the pose runs beside it as its own routine.
 */
#include "opponents/AIPlayer.h"

#include "engine/Physics.h"
#include "engine/Random.h"
#include "shot/ParabolaController_Demo.h"

namespace {
constexpr int kShortestWait = 1;
constexpr int kLongestWaitPlusOne = 3;  // whole seconds: 1 or 2
constexpr float kKickPoseSeconds = 0.15f;
}  // namespace

void AIPlayer::onEnable() {
    startRoutine(KickBallTimer());
}

engine::Routine AIPlayer::KickBallTimer() {
    co_await engine::wait(static_cast<float>(engine::Random::range(kShortestWait, kLongestWaitPlusOne)));
    KickBall();
}

void AIPlayer::KickBall() {
    if (!AIFootball) return;  // no ball handed over yet
    // `GenerateBall` left the body kinematic, so it is released before the flight starts.
    if (auto* body = AIFootball->getComponent<engine::Rigidbody>()) body->setKinematic(false);
    if (auto* flight = AIFootball->getComponent<ParabolaController_Demo>()) flight->setEnabled(true);
    // Reached only with a ball, so an empty-handed kicker shows no kick pose.
    startRoutine(KickPose());
}

engine::Routine AIPlayer::KickPose() {
    if (_anim) _anim->setBool("Kick", true);
    co_await engine::wait(kKickPoseSeconds);
    if (_anim) _anim->setBool("Kick", false);
}
