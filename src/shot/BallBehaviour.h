// BallBehaviour: what every ball of the match has in common, whoever kicks it, and the one
// home of what a ball does to the match.
//
// Each ball carries exactly one ball behaviour: the player's ForceToBall or an opponent's
// AIForceToBall. Whose ball it is the ball itself answers: owner(), the competitor it scores
// for (none for a ball of nobody's), and bonusOwner(), the one whose bonus it earns; the
// player's ball is the player's, an opponent's ball goes by its name. It carries the speed its flight reads, and the flags that the flight, the goal, the goalkeeper
// and the figures read and set: `istouch` — handed to physics, so the hand-over runs once;
// `isGoal` — it can no longer score; `isballgettouched` — its one figure contact has happened.
//
// Everything a ball meets (the goal, the miss colliders, the keeper and its gloves, the
// figures) calls the outcome operations below; none of them asks whose ball it is or writes
// the scoreboard. The kinds differ only where the rules make them: their two pushes
// (BallForce when the flight stops, BallForceWhenhitPlayer off the goalkeeper), the fever
// ball, the cheers and haptics of the player's goal and knock-downs, the gloves' knock-back.
//
// The goal streak is the player's goals in a row: a goal adds one (the scoreboard wraps 3 to
// 0), and a shot that ends without a goal ends it, once, when the shot ends (EndShot: when
// the next ball comes, or when a spent ball is laid down as scenery), whatever it touched.
#pragma once

#include "engine/Component.h"
#include "engine/Haptics.h"
#include "engine/Object.h"
#include "shot/MatchRules.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
}
class ParabolaController_Demo;

class BallBehaviour : public engine::Behaviour {
public:
    using KnockDown = MatchRules::KnockDown;

    float BallSpeed = 0;
    bool istouch = false;
    bool isGoal = false;
    bool isballgettouched = false;
    engine::Ref<engine::Rigidbody> _rbody;

    void start() override;  // takes the ball's flight and body, and clears the flags

    // The competitor its goals count for; none: nobody.
    virtual std::optional<int> owner() const = 0;
    // The competitor whose bonus it earns when it knocks a figure or the keeper over.
    virtual int bonusOwner() const = 0;
    // The push when the flight stops; the flight behaviour calls it when it is disabled.
    virtual void BallForce() = 0;
    // The knock-back off the goalkeeper: the ball can no longer score.
    virtual void BallForceWhenhitPlayer() = 0;
    // Ends the flight early: gravity on, flight off (the hand-over follows at once).
    void ProcessBall();

    // ---- what the ball is doing ----
    // Kicked: a ball waiting on its spot is held kinematic until its kick, and is not in play.
    bool InPlay() const;
    // A fever ball goes through the first figure it meets and takes it away.
    virtual bool Fever() const { return false; }
    // Brings a whole pyramid of target figures down, not only the one it went through.
    virtual bool BringsTargetPyramidsDown() const { return false; }

    // ---- the outcomes ----
    // Its bonus competitor's next goal is worth 2.
    void EarnBonus() const;
    // One more figure brought down by this ball, on its owner's record.
    void CountKnockDown(KnockDown kind) const;
    // The impulse the player feels for what this ball did (only the player's ball is felt).
    void Impulse(engine::HapticStrength strength) const;
    void HitCue() const;  // a figure or the keeper knocked over
    // Its first touch of `what` (a miss collider, a post, the gloves, a figure) is traced.
    void Touched(const engine::GameObject& what);
    // The ball entered the goal: it scores for its competitor and drops into the net. True
    // when the goal is cheered (the player's: sound, text, haptics, splash).
    virtual bool ScoreGoal() = 0;
    // Off the keeper's gloves: out of its flight (the hand-over follows).
    virtual void Saved();
    // Stopped by a pyramid it brought down; the flight has just been stopped.
    virtual void StoppedByPyramid() {}
    // The shot is over; without a goal it ends its competitor's streak. Only the first call
    // of a ball that was kicked counts.
    void EndShot();

    // A spent ball lying still on the pitch ("DrawSurface") once it can no longer score.
    void onCollisionEnter(const engine::Collision& collision) final;

protected:
    virtual void LandAfterGoal() = 0;
    // The ball's body, looked up now when a push comes before the ball's first frame.
    engine::Rigidbody* Body();
    // A spent ball at rest stays as scenery: its flight, physics, sweep and trail go.
    void LieAsScenery();
    // The world forward × `impulse`, taken as a vector of the ball's own frame, as the kick always was.
    void Push(float impulse);
    // Gravity on and the flight off: the ball falls under physics inside the net.
    void DropIntoNet();
    // Credits the goal to its competitor (a ball of nobody's scores for nobody).
    void CountGoal();

    engine::Ref<ParabolaController_Demo> _parabola;
    bool feltByPlayer_ = false;

private:
    bool scored_ = false;
    bool shotEnded_ = false;
    int endedStreak_ = 0;  // the run of goals this shot's end broke, while it might still score
    std::vector<engine::Ref<const engine::GameObject>> touched_;
};
