/*
 * Turns a ball's contact with a figure into its consequences. Both entry points report the contact
 * through Touched, then go on only if FirstFigure claims the ball, so further limb contacts of the
 * same ball end there. Whether the figure still stands is read before it is knocked down, since
 * the knock-down changes that very state.
 */
#include "obstacles/FigureHits.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "obstacles/ForceRagdoll.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "obstacles/RagdollHelper.h"
#include "shot/BallBehaviour.h"

namespace {

bool Standing(const RagdollHelper* figure) { return !figure || !figure->ragdolled(); }

// MoveObstacle::start fills _ragHelper, so an obstacle hit before that has its helper looked up
// here; if there is none, Standing counts the figure as standing.
const RagdollHelper* HelperOf(const MoveObstacle& obstacle) {
    const RagdollHelper* helper = obstacle._ragHelper.get();
    return helper ? helper : obstacle.getComponent<RagdollHelper>();
}

// The ball's first figure: false when it is not in play or has had one already.
bool FirstFigure(BallBehaviour& ball) {
    // A contact out of play returns before the flag is set, so it does not use up the ball's one
    // figure.
    if (ball.isballgettouched || !ball.InPlay()) return false;
    ball.isballgettouched = true;
    return true;
}

void TakeObstacleAway(BallBehaviour& ball, MoveObstacle& obstacle) {
    ball.HitCue();
    ball.EarnBonus();
    ball.CountKnockDown(BallBehaviour::KnockDown::Obstacle);
    // Pose and template are copied out first, because the obstacle is destroyed before its limp
    // copy is spawned in the same place.
    const engine::Transform& at = obstacle.transform();
    const engine::Vec3 position = at.position();
    const engine::Quat rotation = at.rotation();
    const engine::Template ragdoll = obstacle._ragdoll;
    engine::destroy(&obstacle.gameObject());
    SpawnFunny(ragdoll, position, rotation);
    if (MatchRules* rules = MatchRules::current()) rules->RequestObstacle();
}

}  // namespace

void HitObstacle(BallBehaviour& ball, MoveObstacle& obstacle) {
    ball.Touched(obstacle.gameObject());
    if (!FirstFigure(ball)) return;
    if (ball.Fever()) {
        TakeObstacleAway(ball, obstacle);
        return;
    }
    if (Standing(HelperOf(obstacle))) ball.CountKnockDown(BallBehaviour::KnockDown::Obstacle);
    obstacle.ishitted = true;
    ball.ProcessBall();
    ball.HitCue();
    ball.Impulse(engine::HapticStrength::Heavy);
    obstacle.RagDollHit();
}

void HitPyramidFigure(BallBehaviour& ball, RagdollHelper& figure) {
    ball.Touched(figure.gameObject());
    if (!FirstFigure(ball)) return;
    if (Standing(&figure)) ball.CountKnockDown(BallBehaviour::KnockDown::Pyramid);
    ball.HitCue();
    ball.Impulse(engine::HapticStrength::Medium);
    auto* person = figure.getComponent<PyramidPerson>();
    if (person) person->Disamble();
    if (ball.Fever()) {
        ball.EarnBonus();
        if (person) SpawnFunny(person->_ragdoll, ball.transform().position(), ball.transform().rotation());
        figure.gameObject().setActive(false);
        return;
    }
    ball.ProcessBall();
    ball.StoppedByPyramid();
}
