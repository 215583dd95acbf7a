// MoveObstacle: on the root of every obstacle figure the spawner clones into the lane.
//
// A new obstacle blinks into view (its "Body" renderer, child 1, dark three times in 0.5 s)
// and only then lets its root body take part in physics. Its kind name `PlayerName` decides
// how it moves on each physics step and how it stands when it gets up:
//   "F5"        glides towards EndingPoint, slow at first and faster as the leg goes on, and
//               jumps back to StartingPoint once within 0.5 of the end; gets up facing as
//               StartingPoint does;
//   "F4" / "6"  slides sideways along its own right axis at 0.25 units/s (to its left for
//               "F4", its right for "6") and jumps back to StartingPoint within 0.5 of the
//               end; "F4" gets up facing as StartingPoint does, "6" keeps the heading the
//               ragdoll left it with;
//   "F0" / "F1" stand still and get up turned (0, 180, 0) in their parent;
//   anything else stands still and gets up as it lies.
// A ball that hits it calls RagDollHit: the figure falls as a ragdoll, asks its RagdollHelper
// to get up 2 s later and, 4 s after the hit, walks on if it is still getting up; a figure
// already fully up by then (the short get-up waits of the higher levels) stays where it is.
// Pyramid figures (`isPyramid`) never blink and never move. The jump back to StartingPoint is
// a teleport (Physics::teleport): the limbs arrive at rest, so a ball lying there stays put.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "obstacles/RagdollHelper.h"

#include <cstdint>
#include <string>
#include <string_view>

class MoveObstacle final : public engine::Behaviour {
public:
    static constexpr float kRestartDistance = 0.5f;
    static constexpr float kSlideSpeed = 0.25f;

    engine::Ref<engine::Transform> EndingPoint;
    engine::Ref<engine::Transform> StartingPoint;
    std::string PlayerName;
    engine::Template _ragdoll;
    bool isPyramid = false;
    bool ismove = true;
    bool ishitted = false;
    engine::Ref<RagdollHelper> _ragHelper;
    std::int32_t Positionnumber = 0;

    void start() override;
    void fixedUpdate() override;
    // The walk's footfalls ("Step") need nothing of the obstacle.
    bool onAnimationEvent(std::string_view operation) override { return operation == "Step"; }

    // Knocks the figure down and starts its recovery.
    void RagDollHit();

private:
    engine::Routine WaitForit();
    engine::Routine BackTonormal();
    void Glide();
    void Slide(float k);
    void ApplyRecoveryRotation();
    void SetBlinkVisible(bool visible);

    engine::Ref<engine::Rigidbody> _rbody;
    float startTime = 0;
    float journeylenght = 0;
    int legSteps_ = 0;  // physics steps since the current glide leg began
    engine::Ref<engine::Animator> anim_;  // walks while the figure moves
};
