// ForceToBall: the player's ball from the kick to its rest.
//
// It hands the ball to physics when its flight stops (BallForce: forward impulse, drag 2,
// gravity on, the end of slow motion, the request for the next ball) and may still roll into
// the goal; it bounces the ball off the goalkeeper, carries the fever effect and shows the
// floating "+1" or "+2" of a goal.
//
// The first walking obstacle or pyramid figure a shot touches counts (the figures' own rules,
// in obstacles/). A fever ball goes through: the figure is taken away and its limp copy
// "Funny1" flies off, and the goal it may still score is worth 2. Its speed, flags and the
// outcomes are those of every ball (BallBehaviour); this ball's own are the felt impulses,
// the cheers of its goals and the knock-back off the gloves of a ball already pushed on.
//
// A ball that has scored or bounced freezes on its first contact with the "DrawSurface", or
// when it comes to rest on it: its flight, physics, sweep, trail and sound components are
// removed and it stays as scenery, laid on the grass at its drawn size. A missed ball that
// comes to rest shrinks back from its flight collider to its drawn size and stays a body.
// A ball's fever flames go out when it is handed over. Balls never touch one another (the
// scene keeps them on a layer of their own), so spent balls never get in a later shot's way.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "shot/BallBehaviour.h"

#include <optional>

class ForceToBall final : public BallBehaviour {
public:
    engine::Ref<engine::GameObject> _effect;
    engine::Template _ScorePreab;
    bool IsFevarBarFull = false;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    ForceToBall() { feltByPlayer_ = true; }

    std::optional<int> owner() const override { return MatchRules::kPlayer; }
    int bonusOwner() const override { return MatchRules::kPlayer; }
    void BallForce() override;
    void BallForceWhenhitPlayer() override;
    bool Fever() const override { return IsFevarBarFull; }
    bool BringsTargetPyramidsDown() const override { return true; }
    // The goal sound, the floating text, the haptic impulse (medium for 2 points), the end of
    // slow motion, then the point.
    bool ScoreGoal() override;
    void Saved() override;
    // Keeps the fever effect on a fever ball (detached, it follows the ball) and drops it otherwise.
    void FeverBarUpdate();
    // The floating "+1" / "+2" and the goal particles.
    void IsGoal();

private:
    void LandAfterGoal() override { Freeze(); }
    void EndFever();
    void Freeze();
    // The solid surface right under the ball (other balls and triggers looked through).
    std::optional<engine::RaycastHit> GroundBelow() const;
    float restRadius_ = 0;  // the ball's drawn size; it flies with a wider collider
    bool settled_ = false;
};
