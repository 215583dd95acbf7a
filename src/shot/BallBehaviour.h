// BallBehaviour: what every ball of the match has in common, whoever kicks it.
//
// Each ball carries exactly one ball behaviour: the player's ForceToBall or an opponent's
// AIForceToBall. It knows whose ball it is (`owner`), carries the speed its flight reads, and
// the flags that the flight, the goal, the goalkeeper and the figures read and set:
// `istouch` — handed to physics, so the hand-over runs once; `isGoal` — it can no longer
// score; `isballgettouched` — its one figure contact has happened. The kinds differ in their
// two pushes (BallForce when the flight stops, BallForceWhenhitPlayer off the goalkeeper)
// and in their contact rules; ProcessBall, the early end of a flight, is the same for all.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <optional>

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
}
class ParabolaController_Demo;

class BallBehaviour : public engine::Behaviour {
public:
    float BallSpeed = 0;
    bool istouch = false;
    bool isGoal = false;
    bool isballgettouched = false;
    engine::Ref<engine::Rigidbody> _rbody;

    void start() override;  // takes the ball's flight and body, and clears the flags

    // The competitor the ball scores for (a Competitor index); none for a ball of nobody's.
    virtual std::optional<int> owner() const = 0;
    // The competitor whose bonus the ball earns when it knocks a figure or the keeper over.
    virtual int bonusOwner() const = 0;
    // The push when the flight stops; the flight behaviour calls it when it is disabled.
    virtual void BallForce() = 0;
    // The knock-back off the goalkeeper: the ball can no longer score.
    virtual void BallForceWhenhitPlayer() = 0;
    // Ends the flight early: gravity on, flight off (the hand-over follows at once).
    void ProcessBall();

    // Every ball meets the same things: a walking obstacle's limb ("Target"), a pyramid
    // figure's limb ("PyramindPerson"), and the pitch ("DrawSurface") once it cannot score.
    // What it does then is the kind's own; a limb carrying a TargetHit (the match's
    // obstacles) handles the contact itself.
    void onCollisionEnter(const engine::Collision& collision) final;

    // One more figure brought down by this ball, on its owner's record in the summary.
    enum class KnockDown { Obstacle, Pyramid, Target };
    void countKnockDown(KnockDown kind) const;

protected:
    virtual void HitObstacleFigure(engine::GameObject& limb) = 0;
    virtual void HitPyramidFigure(engine::GameObject& limb) = 0;
    virtual void LandAfterGoal() = 0;
    // The ball's body, looked up now when a push comes before the ball's first frame.
    engine::Rigidbody* Body();
    // A spent ball at rest stays as scenery: its flight, physics, sweep and trail go.
    void LieAsScenery();
    // The world forward × `impulse`, taken as a vector of the ball's own frame, as the kick always was.
    void Push(float impulse);

    engine::Ref<ParabolaController_Demo> _parabola;
};
