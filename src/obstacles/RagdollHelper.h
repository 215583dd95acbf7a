// RagdollHelper: on the root of a knock-down figure, it switches the figure between its
// animation and a limp physics ragdoll, and hides the switch back.
//
// Knocked down (`ragdolled` = true), every limb body turns dynamic and the Animator stops, so
// the figure falls from the pose it was in; a ball touching it then (tag "Ball", its centre
// within a metre of a limb) hands the nearest limb its momentum, the ball's mass times its
// velocity, so a struck figure is thrown back at the hit instead of crumpling where it stood.
// A flying ball's body has no velocity of its own (its flight moves it): it counts as moving
// at `hitBallSpeed` from its centre towards that limb.
//
// Getting up (`ragdolled` = false), the limbs turn kinematic again, the Animator resumes
// whatever state it was in, and for 0.05 s the figure keeps exactly the pose it lay in while its root is moved under the lying hips (onto the
// highest ground below that is not the figure itself, never below 0) and turned to the way
// it lies (feet to head). Then every bone blends by rotation, and the hips also by position,
// from that pose into the running animation over `ragdollToAnimBlendTime`, and the figure is
// `animated` again. Only a figure that is `animated` can be knocked down and only a
// `ragdolled` one can get up; every other write of `ragdolled` changes nothing.
//
// `BackToNormal` starts `MakeToback`, which waits by the player's overall level (1.5 s below
// 6 won matches, 1.0 s to 15, 0.7 s from 16) and then gets the figure up; several may run at
// once and only the first to find the figure ragdolled gets it up.
//
// The figure's skeleton must have the hips, head, feet and toes bones (scenes/Figures.h).
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <vector>

class RagdollHelper final : public engine::Behaviour {
public:
    enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

    // One transform of the figure and its world pose when getting up began.
    class BodyPart {
    public:
        engine::Ref<engine::Transform> transform;
        engine::Vec3 storedPosition{0};
        engine::Quat storedRotation{1, 0, 0, 0};
    };

    float ragdollToAnimBlendTime = 0.5f;
    float hitBallSpeed = 32;  // a flight's chord speed: four times the ball speed of 8

    // True unless the figure is animated. Writing true knocks it down, false gets it up.
    bool ragdolled() const { return state != RagdollState::animated; }
    void setRagdolled(bool value);
    RagdollState currentState() const { return state; }

    // Gets the figure up after the level's delay (MakeToback).
    void BackToNormal();

    void start() override;
    void lateUpdate() override;

private:
    engine::Routine MakeToback();
    void setKinematic(bool newValue);

    void setUp();
    void knockDown();
    void takeHitOfNearestBall();
    void getUp();
    void alignRootUnderRagdoll();
    engine::Vec3 animatedHeading() const;
    float groundBelow(const engine::Vec3& origin) const;
    void blendPose(float blend);
    void restoreUnanimatedParts();
    engine::Vec3 bonePosition(engine::HumanBone bone) const;
    engine::Vec3 midpoint(engine::HumanBone left, engine::HumanBone right) const;

    RagdollState state = RagdollState::animated;
    const float animToGetUpTransitionTime = 0.05f;
    double ragdollingEndTime = -100;
    engine::Vec3 ragdolledHipPosition{0};
    engine::Vec3 ragdolledHeadPosition{0};
    engine::Vec3 ragdolledFeetPosition{0};
    std::vector<BodyPart> bodyParts;
    engine::Ref<engine::Animator> anim;

    // The local pose of each body part as built (its rest pose), and whether the Animator
    // writes its rotation. The get-up puts the limbs back at their rest lengths (a limp
    // figure's joints stretch a little) and, before each blend, the parts the Animator leaves
    // alone back at rest, so the blend never feeds on its own last frame.
    struct RestPose {
        engine::Vec3 localPosition{0};
        engine::Quat localRotation{1, 0, 0, 0};
        bool animated = false;
    };
    std::vector<RestPose> rest_;
    engine::Ref<engine::Transform> hips_;
    bool setUp_ = false;
};
