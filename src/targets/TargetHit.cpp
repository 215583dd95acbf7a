/*
 * Decides what a ball does to the obstacle whose limb it struck: onCollisionEnter() filters the
 * contact and the ball's component picks the handler. Two flags keep a contact from counting
 * twice: `ishitted` on the obstacle, which all limbs pointing to it share, and `isballgettouched`
 * on the ball. Where the figure is knocked over, RagDollHit() comes last, after the flags and the
 * ball are settled.
 */
#include "targets/TargetHit.h"

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "match/AudioManager.h"
#include "match/ScoreManager.h"
#include "obstacles/ForceRagdoll.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/RagdollHelper.h"
#include "opponents/AIForceToBall.h"
#include "shot/ForceToBall.h"

void TargetHit::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    MoveObstacle* obstacle = _mov.get();
    if (!other || !obstacle || !other->compareTag("Ball") || obstacle->ishitted) return;
    if (auto* player = other->getComponent<ForceToBall>()) {
        HitByPlayer(*player, *obstacle);
    } else if (auto* opponent = other->getComponent<AIForceToBall>()) {
        HitByOpponent(*opponent, *obstacle);
    }
}

// An empty helper reference falls back to a component lookup; an obstacle with no helper at all
// counts as standing.
bool TargetHit::Standing(const MoveObstacle& obstacle) const {
    const RagdollHelper* helper = obstacle._ragHelper.get();
    if (!helper) helper = obstacle.getComponent<RagdollHelper>();
    return !helper || !helper->ragdolled();
}

void TargetHit::HitByPlayer(ForceToBall& ball, MoveObstacle& obstacle) {
    if (ball.isballgettouched) return;
    ScoreManager* sm = ScoreManager::_instance.get();
    // This branch returns before ProcessBall() and BreakStreak(), so the ball keeps its flight and
    // the streak survives.
    if (ball.IsFevarBarFull) {
        AudioManager::PlayTargetHit();
        if (sm) sm->isRagDollTouch = true;
        ball.isballgettouched = true;
        ball.countKnockDown(BallBehaviour::KnockDown::Obstacle);
        // Pose and template are copied out first, because SpawnFunny() needs them after the
        // obstacle has been given up to destroy().
        const engine::Transform& at = obstacle.transform();
        const engine::Vec3 position = at.position();
        const engine::Quat rotation = at.rotation();
        const engine::Template ragdoll = obstacle._ragdoll;
        engine::destroy(&obstacle.gameObject());
        SpawnFunny(ragdoll, position, rotation);
        if (sm) sm->GenerateObstacle();
        return;
    }
    if (Standing(obstacle)) ball.countKnockDown(BallBehaviour::KnockDown::Obstacle);
    obstacle.ishitted = true;
    ball.isballgettouched = true;
    ball.ProcessBall();
    AudioManager::PlayTargetHit();
    if (sm) {
        sm->BreakStreak();
        sm->IsObjectGenerate = true;
    }
    engine::Haptics::impulse(engine::HapticStrength::Medium);
    obstacle.RagDollHit();
}

void TargetHit::HitByOpponent(AIForceToBall& ball, MoveObstacle& obstacle) {
    if (ball.isballgettouched) return;
    AudioManager::PlayTargetHit();
    // Asked before RagDollHit() knocks the figure over; one already down earns no credit, though
    // the contact still ends the flight.
    if (Standing(obstacle)) ball.countKnockDown(BallBehaviour::KnockDown::Obstacle);
    obstacle.ishitted = true;
    ball.isballgettouched = true;
    ball.ProcessBall();
    obstacle.RagDollHit();
}
