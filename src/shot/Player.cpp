/*
 * Turns the act of enabling the component into one kick. KickBall prepares the ball's body and
 * collider before it enables the flight, then passes the stroke's zone to the goalkeeper and
 * starts the pose routine.
 */
#include "shot/Player.h"

#include "engine/Physics.h"
#include "shot/MatchRules.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/PathCreator.h"

namespace {
constexpr float kLastRoundBallRadius = 0.45f;
constexpr float kKickPoseSeconds = 0.15f;  // how long "Kick" stays set, as for the opponents
}  // namespace

void Player::onEnable() {
    KickBall();
}

void Player::KickBall() {
    if (!Ball) return;
    if (auto* body = Ball->getComponent<engine::Rigidbody>()) body->setKinematic(false);
    if (const MatchRules* rules = MatchRules::current(); rules && rules->Round(MatchRules::kPlayer) == MatchRules::kLastRound)
        if (auto* sphere = Ball->getComponent<engine::SphereCollider>()) sphere->setRadius(kLastRoundBallRadius);
    // The flight controller reads its markers when enabled, so they must be in place by now.
    if (auto* flight = Ball->getComponent<ParabolaController_Demo>()) flight->setEnabled(true);
    if (_goalkeeper && _pathcreator) _goalkeeper->SetAnim(_pathcreator->_BallDirection);
    if (_anim) startRoutine(KickPose());
}

engine::Routine Player::KickPose() {
    _anim->setBool("Kick", true);
    _anim->play("Kick", kickStrikeTime);
    co_await engine::wait(kKickPoseSeconds);
    // The animator is checked again because it may have gone during the wait.
    if (_anim) _anim->setBool("Kick", false);
}
