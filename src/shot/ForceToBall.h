// ForceToBall: the player's ball from the kick to its rest.
//
// It carries the flight speed, hands the ball to physics when its flight stops (BallForce:
// forward impulse, drag 2, gravity on, the end of slow motion, the request for the next
// ball), bounces it off the goalkeeper, carries the fever effect and shows the floating "+1"
// or "+2" of a goal. Flags: `istouch` — handed to physics (so the hand-over runs once);
// `isGoal` — scored or bounced off the keeper, so it can no longer score; `isballgettouched`
// — its one figure contact has happened.
//
// A ball that has scored or bounced freezes on its first contact with the "DrawSurface": its
// flight, physics, sweep, trail and sound components are removed and it stays as scenery.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {
class Rigidbody;
}
class ParabolaController_Demo;

class ForceToBall : public engine::Behaviour {
public:
    float BallSpeed = 0;
    bool istouch = false;
    bool isGoal = false;
    engine::Ref<engine::Rigidbody> _rbody;
    engine::Ref<engine::GameObject> _effect;
    bool isballgettouched = false;

private:
    engine::Ref<ParabolaController_Demo> _parabola;

public:
    engine::Template _ScorePreab;
    bool IsFevarBarFull = false;

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // End-of-flight impulse; the flight behaviour calls it when it is disabled.
    void BallForce();
    // Knock-back off the goalkeeper: the ball can no longer score.
    void BallForceWhenhitPlayer();
    // Ends the flight early (the hand-over follows at once).
    void ProcessBall();
    // Keeps the fever effect on a fever ball (detached, it follows the ball) and drops it otherwise.
    void FeverBarUpdate();
    // The floating "+1" / "+2" and the goal particles.
    void IsGoal();

private:
    void Freeze();
};
