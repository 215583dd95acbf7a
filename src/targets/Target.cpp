/*
 * Turns a ball's touch into a knocked-down figure. The trigger settles the ball's side first, then
 * either clears the whole pyramid or hands this one figure to the setter for a later return.
 */
#include "targets/Target.h"

#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "shot/BallBehaviour.h"
#include "targets/TargetPointSetter.h"

namespace {

void handToSetter(engine::GameObject& figure) {
    if (TargetPointSetter* setter = TargetPointSetter::_targetpointsetter.get()) setter->setPoints(&figure);
}

}  // namespace

// The player's ball gives a medium impulse (BallBehaviour::Impulse), and only it brings a
// whole pyramid of figures down (BringsTargetPyramidsDown).
void Target::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& ballObject = other.gameObject();
    if (!ballObject.compareTag("Ball")) return;
    BallBehaviour* ball = ballObject.getComponent<BallBehaviour>();
    // A ball that has already scored knocks nothing down.
    if (!ball || ball->isGoal) return;
    ball->Impulse(engine::HapticStrength::Medium);
    ball->HitCue();
    KnockDown();
    ball->CountKnockDown(BallBehaviour::KnockDown::Target);
    ball->ProcessBall();
    ball->EarnBonus();
    if (isonPyramid && ball->BringsTargetPyramidsDown()) {
        // Figures already inactive are skipped, so they leave no second ragdoll.
        for (const auto& actor : SupportedActors)
            if (actor && actor->activeSelf())
                if (auto* target = actor->getComponent<Target>()) target->GenerateRagDoll();
        gameObject().setActive(false);
        // Returning before the handover keeps this figure down, since the setter never learns of
        // it.
        return;
    }
    handToSetter(gameObject());
}

void Target::KnockDown() {
    if (engine::GameObject* clone = CloneRagdoll()) {
        engine::Rigidbody* body = clone->getComponent<engine::Rigidbody>();
        // The ragdoll's body may sit on a child instead of the clone's root.
        if (!body) body = clone->getComponentInChildren<engine::Rigidbody>();
        if (body) body->addForce(transform().forward() * kPushBack, engine::ForceMode::Force);
    }
    // Set even when there is no ragdoll to clone.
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
