#include "opponents/AIForceToBall.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "match/Competitor.h"

namespace {
constexpr float kHandOverImpulse = 10;
constexpr float kKnockBackImpulse = -15;
constexpr float kDrag = 2;
}  // namespace

std::optional<int> AIForceToBall::owner() const {
    const std::string& name = gameObject().name;
    if (name == "AIFootball0") return Competitor::opponent(0);
    if (name == "AIFootball1") return Competitor::opponent(1);
    return std::nullopt;
}

void AIForceToBall::BallForce() {
    PushOn(kHandOverImpulse);
}

void AIForceToBall::BallForceWhenhitPlayer() {
    PushOn(kKnockBackImpulse);
}

void AIForceToBall::PushOn(float impulse) {
    istouch = true;
    isGoal = true;
    BallBehaviour::Push(impulse);
    if (engine::Rigidbody* body = Body()) {
        body->drag = kDrag;
        body->angularDrag = kDrag;
    }
}
