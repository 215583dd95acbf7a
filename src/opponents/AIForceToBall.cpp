/*
 * Handles what happens to an opponent's ball after the kick: the end of its flight, a hit on a
 * figure and its landing. The two pushes differ in the sign of their impulse and in whether a
 * finished opponent still gets a ball, and both run through `PushOn` and then `NextBall`. A figure
 * hit is taken once per ball, guarded by `isballgettouched`, which both hit handlers share.
 */
#include "opponents/AIForceToBall.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "match/AudioManager.h"
#include "match/Competitor.h"
#include "match/ScoreManager.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "obstacles/RagdollperAll.h"
#include "opponents/AIManager.h"
#include "shot/ParabolaController_Demo.h"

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
    return n ? std::optional<int>(Competitor::opponent(*n)) : std::nullopt;
}

// A ball of another name earns opponent 1's bonus, though it scores for nobody.
int AIForceToBall::bonusOwner() const {
    return Opponent() == 0 ? Competitor::kOpponent0 : Competitor::kOpponent1;
}

void AIForceToBall::BallForce() {
    PushOn(kHandOverImpulse);
    NextBall(false);
}

void AIForceToBall::BallForceWhenhitPlayer() {
    PushOn(kKnockBackImpulse);
    NextBall(true);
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

void AIForceToBall::NextBall(bool evenWhenFinished) {
    const auto n = Opponent();
    AIManager* const ai = AIManager::_aimanager.get();
    if (!n || !ai) return;
    const ScoreManager* sm = ScoreManager::_instance.get();
    // Without a ScoreManager the opponent counts as unfinished and the cycle goes on.
    if (!evenWhenFinished && sm && sm->competitors[Competitor::opponent(*n)].finished) return;
    // The ball comes first: making it switches the kicker off and hands the ball over, and the
    // routine started next switches the kicker on again.
    ai->GenerateBall(*n);
    ai->BotsCanKickit(*n);
}

void AIForceToBall::LandAfterGoal() {
    LieAsScenery();
    // Removes this component only, not the ball object.
    engine::destroy(this);
}

void AIForceToBall::HitObstacleFigure(engine::GameObject& limb) {
    if (isballgettouched) return;
    AudioManager::PlayTargetHit();
    isballgettouched = true;
    engine::GameObject& figure = limb.transform().root().gameObject();
    const auto* helper = figure.getComponent<RagdollHelper>();
    // Read before `RagDollHit`, and only an `animated` figure counts: one still lying or blending
    // back up adds no knock-down.
    if (helper && !helper->ragdolled()) countKnockDown(KnockDown::Obstacle);
    if (auto* obstacle = figure.getComponent<MoveObstacle>()) obstacle->RagDollHit();
    ProcessBall();
    if (_parabola) _parabola->setEnabled(false);
}

void AIForceToBall::HitPyramidFigure(engine::GameObject& limb) {
    if (isballgettouched) return;
    AudioManager::PlayTargetHit();
    isballgettouched = true;
    const auto* link = limb.getComponent<RagdollperAll>();
    RagdollHelper* helper = link ? link->_rag.get() : nullptr;
    if (helper && !helper->ragdolled()) countKnockDown(KnockDown::Pyramid);
    if (helper)
        if (auto* person = helper->gameObject().getComponent<PyramidPerson>()) person->Disamble();
    if (_parabola) _parabola->setEnabled(false);  // a running flight is pushed on and spent here
    // `PushOn` sets `isGoal`, so a ball already pushed at the end of its flight has had its turn
    // at `NextBall` and must not order a second successor here.
    if (!isGoal) BallForceWhenhitPlayer();
}
