/*
 * Sorts a ball entering the trigger by its component and runs the player's or the opponent's
 * handler. Both mark the figure as down, spawn its ragdoll, credit the ball and call
 * ProcessBall(). They differ in haptics, in how the scoreboard is told and in how a pyramid is
 * treated.
 */
#include "targets/Target.h"

#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "match/AudioManager.h"
#include "match/ScoreManager.h"
#include "opponents/AIForceToBall.h"
#include "shot/ForceToBall.h"
#include "targets/TargetPointSetter.h"

namespace {

// Without a setter in the scene nothing happens here, and the figure stays active where it is.
void handToSetter(engine::GameObject& figure) {
    if (TargetPointSetter* setter = TargetPointSetter::_targetpointsetter.get()) setter->setPoints(&figure);
}

}  // namespace

void Target::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.compareTag("Ball")) return;
    if (auto* player = ball.getComponent<ForceToBall>()) {
        HitByPlayer(*player);
    } else if (auto* opponent = ball.getComponent<AIForceToBall>()) {
        HitByOpponent(*opponent);
    }
}

void Target::HitByPlayer(ForceToBall& ball) {
    // This is the ball's flag, not the figure's own isGoal, which KnockDown() sets.
    if (ball.isGoal) return;
    engine::Haptics::impulse(engine::HapticStrength::Medium);
    AudioManager::PlayTargetHit();
    KnockDown();
    ball.countKnockDown(BallBehaviour::KnockDown::Target);
    ball.ProcessBall();
    if (ScoreManager* sm = ScoreManager::_instance.get()) sm->isRagDollTouch = true;
    if (isonPyramid) {
        // Neighbours fall through GenerateRagDoll(), so they get no push and add no knock-down to
        // the ball. Inactive ones are skipped, which avoids a second ragdoll for a figure already
        // down.
        for (const auto& actor : SupportedActors)
            if (actor && actor->activeSelf())
                if (auto* target = actor->getComponent<Target>()) target->GenerateRagDoll();
        gameObject().setActive(false);
        return;
    }
    handToSetter(gameObject());
}

void Target::HitByOpponent(AIForceToBall& ball) {
    if (ball.isGoal) return;
    AudioManager::PlayTargetHit();
    KnockDown();
    ball.countKnockDown(BallBehaviour::KnockDown::Target);
    ball.ProcessBall();
    if (ScoreManager* sm = ScoreManager::_instance.get())
        sm->competitors[static_cast<size_t>(ball.bonusOwner())].bonus = true;
    handToSetter(gameObject());
}

void Target::KnockDown() {
    if (engine::GameObject* clone = CloneRagdoll()) {
        engine::Rigidbody* body = clone->getComponent<engine::Rigidbody>();
        // The root is tried first; a ragdoll may carry its bodies only on its limbs.
        if (!body) body = clone->getComponentInChildren<engine::Rigidbody>();
        if (body) body->addForce(transform().forward() * kPushBack, engine::ForceMode::Force);
    }
    isGoal = true;
}

engine::GameObject* Target::CloneRagdoll() const {
    if (!Ragdoll) return nullptr;
    return engine::instantiate(Ragdoll, transform().position(), transform().rotation());
}

void Target::GenerateRagDoll() {
    CloneRagdoll();
    gameObject().setActive(false);
}
