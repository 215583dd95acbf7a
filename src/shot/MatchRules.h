// MatchRules: the match as a ball, what it meets, the shot and the opponents see it.
//
// The scoreboard and the match controller sit above the balls, the goal, the figures and the
// opponents, and those reach them only through this interface: the scoreboard registers
// itself as the match's rules when it wakes. BallBehaviour, the one home of what a ball does
// to the match, calls the outcomes; the stroke capture, the kick, the flight, the follow
// camera and the opponents' shooting read the match's state. A scene without a scoreboard
// (the small demo scenes, some tests) has no rules: current() is null and a ball's outcome
// changes nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class MatchRules {
public:
    // The competitors: the player and the two opponents, in the scoreboard's order.
    static constexpr int kPlayer = 0, kOpponent0 = 1, kOpponent1 = 2;

    // The figures a competitor's balls knocked over, as the summary counts them.
    enum class KnockDown { Obstacle, Pyramid, Target };

    // The rules of the live match, or null.
    static MatchRules* current();

    // The competitor's next goal is worth 2.
    virtual void EarnBonus(int competitor) = 0;
    virtual bool HasBonus(int competitor) const = 0;
    // One goal of the competitor, worth 2 with its bonus (which it clears).
    virtual void CountGoal(int competitor) = 0;
    // A shot of the competitor ended without a goal: its run of goals is over. Returns the
    // run it ended.
    virtual int EndStreak(int competitor) = 0;
    // That shot's ball went in after all (it rolled in after the next ball came): the run it
    // ended goes on, unless another shot has changed the run since.
    virtual void ResumeStreak(int competitor, int goalsInARow) = 0;
    virtual void CountKnockDown(int competitor, KnockDown kind) = 0;
    // The competitor reached 30 points first: its balls bring no next ball.
    virtual bool HasFinished(int competitor) const = 0;
    // A fever ball took an obstacle away: the spawner sends a replacement.
    virtual void RequestObstacle() = 0;
    // The slow motion of the player's shot, if it runs, ends (the follow camera lets go).
    virtual void EndSlowMotion() = 0;
    // The player's next ball is placed on its spot a moment later.
    virtual void NextPlayerBall() = 0;
    // The cheers of a player's goal: its sound, and the particles of a 2-point goal.
    virtual void PlayGoalCue() = 0;
    virtual void GoalParticles(bool twoPoints) = 0;
    // A figure or the keeper knocked over: the hit cue.
    virtual void PlayHitCue() = 0;
    // The keeper was knocked over: the match controller brings a fresh one 2 s later.
    virtual void KeeperKnockedOver() = 0;

    // ---- the match's state, as the shot and the opponents read it ----
    // Play has begun and nobody has finished: strokes count.
    virtual bool ShotsCount() const = 0;
    // The camera, the kicker and the ball glide to the next round: no drawing.
    virtual bool RoundChangeGliding() const = 0;
    // A stroke was released: decide whether its shot runs in slow motion.
    virtual void DecideSlowMotion() = 0;
    virtual bool SlowMotion() const = 0;
    // The follow camera let go: the camera glides back to the round's view.
    virtual void CameraBack() = 0;
    static constexpr int kLastRound = 5;
    virtual int Round(int competitor) const = 0;
    // The kickers' z on the shooting spot of a round.
    virtual float KickerSpot(int round) const = 0;
    // The competitor's ball now in play (resting on its spot or the last one kicked).
    virtual void BallInPlay(int competitor, engine::GameObject* ball) = 0;

protected:
    MatchRules() = default;
    ~MatchRules() = default;
    // `self` is the behaviour that implements the rules: they live as long as it does.
    void Register(engine::Behaviour& self);
};

// The levels the match controller read from the stored settings at the start of the match,
// for the figures' get-up and the opponents' aim: the stored level (won matches) and the
// stadium look. Without a match controller both are 0.
class MatchLevels {
public:
    static MatchLevels* current();
    virtual int StoredLevel() const = 0;
    virtual int Environment() const = 0;

protected:
    MatchLevels() = default;
    ~MatchLevels() = default;
    void Register(engine::Behaviour& self);
};
