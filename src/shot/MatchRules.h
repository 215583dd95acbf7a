// MatchRules: the match as a ball and what it meets see it.
//
// The scoreboard and the match controller sit above the balls, the goal, the figures and the
// opponents, and those reach them only through this interface: the scoreboard registers
// itself as the match's rules when it wakes, and BallBehaviour, the one home of what a ball
// does to the match, calls it. A scene without a scoreboard (the small demo scenes, some
// tests) has no rules: current() is null and a ball's outcome changes nothing.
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
    // A shot of the competitor ended without a goal: its run of goals is over.
    virtual void EndStreak(int competitor) = 0;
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

protected:
    MatchRules() = default;
    ~MatchRules() = default;
    // `self` is the behaviour that implements the rules: they live as long as it does.
    void Register(engine::Behaviour& self);
};
