/*
 * Ends an opponent's shot and asks for the next one: both pushes mark the ball spent and then call
 * the scheduler, while a goal is counted without requesting a ball here. The ball's name is the
 * only link to its opponent, so the name decides who is credited and whose cycle goes on.
 */
#include "opponents/AIForceToBall.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "opponents/AIManager.h"

namespace {
constexpr float kHandOverImpulse = 10;
constexpr float kKnockBackImpulse = -15;
constexpr float kDrag = 2;
}  // namespace

std::optional<int> AIForceToBall::Opponent() const {
    const std::string& name = gameObject().name;
    for (int n = 0; n < 2; ++n)
        if (name == AIManager::BallName(n)) return n;
    return std::nullopt;
}

std::optional<int> AIForceToBall::owner() const {
    const auto n = Opponent();
    // Shifts the opponent's index into the competitor numbering of MatchRules.
    return n ? std::optional<int>(MatchRules::kOpponent0 + *n) : std::nullopt;
}

// A ball of another name earns opponent 1's bonus, though it scores for nobody.
int AIForceToBall::bonusOwner() const {
    return Opponent() == 0 ? MatchRules::kOpponent0 : MatchRules::kOpponent1;
}

void AIForceToBall::BallForce() {
    PushOn(kHandOverImpulse);
    NextBall(false);
}

void AIForceToBall::BallForceWhenhitPlayer() {
    PushOn(kKnockBackImpulse);
    NextBall(true);
}

bool AIForceToBall::ScoreGoal() {
    isGoal = true;
    DropIntoNet();
    CountGoal();
    return false;
}

void AIForceToBall::StoppedByPyramid() {
    // A goal and either push set isGoal, so a spent ball is not knocked back again and does not
    // request a second next ball.
    if (!isGoal) BallForceWhenhitPlayer();
}

void AIForceToBall::PushOn(float impulse) {
    istouch = true;
    // Set without a goal being counted: here the flag only bars the ball from scoring later.
    isGoal = true;
    BallBehaviour::Push(impulse);
    if (engine::Rigidbody* body = Body()) {
        body->drag = kDrag;
        body->angularDrag = kDrag;
    }
}

void AIForceToBall::NextBall(bool evenWhenFinished) {
    const std::optional<int> n = Opponent();
    AIManager* const ai = AIManager::_aimanager.get();
    if (!n || !ai) return;
    const MatchRules* rules = MatchRules::current();
    if (!evenWhenFinished && rules && rules->HasFinished(MatchRules::kOpponent0 + *n)) return;
    // The ball must exist before the kick is scheduled, since GenerateBall also switches the
    // kicker off and KickTheBall switches it on again.
    ai->GenerateBall(*n);
    ai->BotsCanKickit(*n);
}

void AIForceToBall::LandAfterGoal() {
    LieAsScenery();
    // Removes only this behaviour and comes last, after the ball has been turned into scenery.
    engine::destroy(this);
}
