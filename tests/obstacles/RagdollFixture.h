// A lawn at y = 0 with one knock-down figure standing at the origin.
#pragma once

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "obstacles/RagdollHelper.h"
#include "scenes/RagdollTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::HumanBone;
using engine::Quat;
using engine::Vec3;

// A controller with one still pose, so the animated pose is known: arms a little out, knees
// a little bent, hips 5 cm down.
inline engine::ControllerRef standingController() {
    using scenes::controllers::clip;
    // Built on the first call and then shared by every figure that takes the default controller,
    // so a test that altered it would change the pose for later tests too.
    static const engine::ControllerRef c = std::make_shared<engine::AnimatorController>(
        "Stand", std::vector<engine::AnimatorParameter>{},
        std::vector<engine::AnimatorState>{
            {"Stand",
             engine::Motion::clip(clip("Stand", 1, true,
                                       {{0,
                                         {{HumanBone::LeftUpperArm, {0, 0, -20}},
                                          {HumanBone::RightUpperArm, {0, 0, 20}},
                                          {HumanBone::LeftLowerLeg, {15, 0, 0}},
                                          {HumanBone::RightLowerLeg, {15, 0, 0}}},
                                         {0, -0.05f, 0}}})),
             {}}});
    return c;
}

// Gives null when find has no match, so a caller that dereferences the result must be sure of the
// name.
inline engine::GameObject* childNamed(const engine::GameObject& root, const std::string& name) {
    engine::Transform* t = root.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// The scene, figure and helper pointers are borrowed. The scene is set by SetUp, the other two
// stay null until addFigure or the test itself fills them, and loading another scene means setting
// all three again.
struct RagdollFixture : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;
    engine::GameObject* figure = nullptr;
    RagdollHelper* helper = nullptr;

    void SetUp() override {
        engine::Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0.
        engine::GameObject& ground = scenes::makeObject(*scene, "Ground", nullptr, Vec3(0, -0.5f, 0));
        scenes::addBox(ground, Vec3(40, 1, 40));
    }

    RagdollHelper& addFigure(const Vec3& at = Vec3(0), float heading = 0,
                             engine::ControllerRef controller = standingController()) {
        scene->build([&] {
            figure = &scenes::makeObject(*scene, "Figure", nullptr, at, Vec3(0, heading, 0));
            helper = &scenes::addKnockDownRig(*figure, scenes::looks::walker(), std::move(controller));
        });
        eng.frames(2);
        return *helper;
    }

    engine::Animator& animator() const { return *figure->getComponent<engine::Animator>(); }
    engine::Transform& bone(HumanBone b) const { return *animator().getBoneTransform(b); }
    std::vector<engine::Rigidbody*> bodies() const { return figure->getComponentsInChildren<engine::Rigidbody>(true); }
    // True for a figure with no bodies. A mix of kinematic and dynamic bodies fails for both
    // arguments, so false for one does not mean true for the other.
    bool allKinematic(bool kinematic) const {
        for (const engine::Rigidbody* b : bodies())
            if (b->isKinematic() != kinematic) return false;
        return true;
    }
    // Counts 60 frames to the second, so 2.5 runs 150. Rounding keeps a product just under a whole
    // number from losing a frame.
    void seconds(float s) { eng.frames(static_cast<int>(std::lround(s * 60))); }
    // Knocks the figure down, gives its chest a shove and lets it settle on the ground.
    void knockDownAndSettle(const Vec3& shove = Vec3(0, 0, 3), float settle = 2.5f) {
        // Must come before the shove: a standing figure's bodies are kinematic and would ignore
        // it.
        helper->setRagdolled(true);
        // VelocityChange leaves mass out, so the shove is the speed the chest gains.
        bone(HumanBone::Chest).gameObject().getComponent<engine::Rigidbody>()->addForce(shove, engine::ForceMode::VelocityChange);
        seconds(settle);
    }
};
