// Target: on every target figure, the two the TargetPointSetter places and any that stand on
// a pyramid with others.
//
// Its box trigger is what a ball meets. A ball that can still score ("Ball", `isGoal` false)
// knocks the figure down: a clone of `Ragdoll` takes its place, pushed back by a continuous
// force of −1500 along the figure's forward, the ball drops out of its flight (gravity on,
// flight off) and its competitor's next goal is worth 2. The player's ball also gives a
// medium haptic impulse. A placed figure is handed to the TargetPointSetter, which takes it
// out and places it again 2 s later. A figure on a pyramid (`isonPyramid`) hit by the player's
// ball brings the others on the pyramid (`SupportedActors`) down with it and stays down; an
// opponent's ball brings down only the figure it went through, which is then handed to the
// setter like a placed one. Balls of nobody's kind pass through.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <vector>

class Target final : public engine::Behaviour {
public:
    static constexpr float kPushBack = -1500;

    bool isGoal = false;  // knocked down; cleared by the next placement
    engine::Template Ragdoll;
    bool isonPyramid = false;
    std::vector<engine::Ref<engine::GameObject>> SupportedActors;

    void onTriggerEnter(engine::Collider& other) override;
    // Replaces the figure by its ragdoll, unpushed.
    void GenerateRagDoll();

private:
    // The pushed ragdoll in the figure's place, and the figure marked as down.
    void KnockDown();
    engine::GameObject* CloneRagdoll() const;
};
