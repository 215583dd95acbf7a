// Articulated figures: the skeleton a figure is built on, the limb rig going limp and back,
// and the game's controllers driving it.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Joints.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "scenes/Figures.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace engine;
using scenes::Vec3;

namespace {

// Builds figures from code in an otherwise empty scene and checks skeleton, animation and limb
// physics together. A test calls build(), with limb bodies or without, may add a controller
// through animateFigure, and then advances the engine. The helpers read whichever figure was built
// last. Tests that count physics steps pass kStep as the frame time, so that one frame is one step
// of 0.02 s, while those about animation use the engine's default frame.
constexpr float kStep = Time::kFixedDeltaTime;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The height of the lowest point of a limb's shape (bounds are loose for a tilted capsule).
float lowestPoint(const Collider& c) {
    const Transform& t = c.transform();
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vec3 axis(0);
        // The capsule's direction is an axis index, so this is the unit vector along its length in
        // local space.
        axis[capsule->direction()] = 1;
        const Vec3 centre = t.position() + t.rotation() * capsule->center();
        // The height includes both round ends, so this is the distance from the centre to the
        // middle of an end. With height 0.4 and radius 0.1 it is 0.1: the lowest point lies 0.2
        // below the centre when upright and 0.1 when lying flat.
        const float half = capsule->height() / 2 - capsule->radius();
        return centre.y - std::abs((t.rotation() * axis).y) * half - capsule->radius();
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return (t.position() + t.rotation() * sphere->center()).y - sphere->radius();
    const Collider::Bounds box = c.bounds();  // a box's bounds are its corners
    return box.center.y - box.extents.y;
}

// Takes the lowest of all the colliders on the body's own object. A body without any yields
// infinity, which passes every "higher than" check.
float lowestPoint(const Rigidbody& b) {
    float low = kInfinity;
    for (const Collider* c : b.gameObject().getComponents<Collider>()) low = std::min(low, lowestPoint(*c));
    return low;
}

struct FigureTest : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    GameObject* figure = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        // The box is 1 thick and centred at -0.5, so its top, the ground, lies at height 0.
        GameObject& ground = scenes::makeObject(*scene, "Ground", nullptr, Vec3(0, -0.5f, 0));
        scenes::addBox(ground, Vec3(40, 1, 40));
    }
    GameObject& build(const Vec3& at, bool bodies) {
        figure = &scenes::makeObject(*scene, "Figure", nullptr, at);
        scenes::buildFigure(*figure, scenes::looks::walker(), {.limbBodies = bodies});
        return *figure;
    }
    // Works with and without an Animator. Without one, a temporary Skeleton is bound on each call;
    // the reference stays good after it is gone because it refers to a transform of the figure.
    Transform& bone(HumanBone b) const {
        Animator* a = figure->getComponent<Animator>();
        if (a) return *a->getBoneTransform(b);
        Skeleton s;
        s.bind(figure->transform());
        return *s.bone(b);
    }
    std::vector<Rigidbody*> bodies() const { return figure->getComponentsInChildren<Rigidbody>(true); }

    // Distance from every bone to its parent bone, by bone.
    std::map<HumanBone, float> limbLengths() const {
        std::map<HumanBone, float> out;
        // Starts at 1 because the parent is dereferenced unchecked, so each bone visited must have
        // one.
        for (size_t i = 1; i < kHumanBoneCount; ++i) {
            const auto b = static_cast<HumanBone>(i);
            out[b] = glm::length(bone(b).position() - bone(*humanBoneParent(b)).position());
        }
        return out;
    }

    // Every joint of the figure within its limits (Bullet's limits give a little).
    void expectJointsInsideLimits() const {
        // In degrees, like the spans and limits it is added to.
        constexpr float slack = 6;
        for (const ConeTwistJoint* j : figure->getComponentsInChildren<ConeTwistJoint>(true)) {
            SCOPED_TRACE(j->gameObject().name);
            ASSERT_TRUE(j->isMade());
            // The swing is held against the wider of the two spans: with spans of 20 and 40, up to
            // 46 passes. The twist may go either way, hence its absolute value.
            EXPECT_LE(j->swingAngle(), std::max(j->swingSpan1, j->swingSpan2) + slack);
            EXPECT_LE(std::abs(j->twistAngle()), j->twistSpan + slack);
        }
        for (const HingeJoint* j : figure->getComponentsInChildren<HingeJoint>(true)) {
            SCOPED_TRACE(j->gameObject().name);
            ASSERT_TRUE(j->isMade());
            EXPECT_GE(j->angle(), j->lowLimit - slack);
            EXPECT_LE(j->angle(), j->highLimit + slack);
        }
    }
};

TEST_F(FigureTest, AFigureStandsOnAHumanoidSkeletonWithEveryPartOnItsBone) {
    GameObject& root = build(Vec3(0), false);
    Animator& animator = scenes::animateFigure(root, scenes::controllers::kicker());
    ASSERT_TRUE(animator.skeleton().complete());
    for (const HumanBone b : {HumanBone::Hips, HumanBone::Head, HumanBone::LeftFoot, HumanBone::RightFoot,
                              HumanBone::LeftToes, HumanBone::RightToes})
        ASSERT_NE(animator.getBoneTransform(b), nullptr) << humanBoneName(b);
    EXPECT_EQ(animator.getBoneTransform(HumanBone::Hips)->parent(), &root.transform());
    EXPECT_NEAR(animator.getBoneTransform(HumanBone::Head)->position().y, 1.62f, 0.01f);
    EXPECT_NEAR(animator.getBoneTransform(HumanBone::LeftToes)->position().y, 0.04f, 0.01f);
    // Every drawn piece hangs on one of the renderer's bones, so posing moves the figure.
    const auto* renderer = root.getComponentInChildren<FigureRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_FALSE(renderer->pieces.empty());
    for (const FigureRenderer::Piece& p : renderer->pieces) {
        // The index must be checked before it is used on the next line, so this one stops the
        // test.
        ASSERT_LT(static_cast<size_t>(p.bone), renderer->bones.size());
        EXPECT_NE(renderer->bones[static_cast<size_t>(p.bone)].get(), nullptr);
    }
    EXPECT_EQ(renderer->bones.front().get(), animator.getBoneTransform(HumanBone::Hips));
}

TEST_F(FigureTest, TheKickerKicksOnceWhenKickIsHeldForAMoment) {
    GameObject& root = build(Vec3(0), false);
    Animator& animator = scenes::animateFigure(root, scenes::controllers::kicker());
    eng.frames(10);
    // Taken after ten frames of the controller, so the swing is measured from the idle pose and
    // not from the pose the figure was built in.
    const float rest = bone(HumanBone::RightFoot).position().z;
    animator.setBool("Kick", true);
    float furthest = rest;
    for (int i = 0; i < 9; ++i) {  // "Kick" held for 0.15 s, as the shooting code does
        eng.frames(1);
        furthest = std::max(furthest, bone(HumanBone::RightFoot).position().z);
    }
    animator.setBool("Kick", false);
    // Letting go of "Kick" does not cut the kick short: the state plays on and returns to "Idle"
    // by itself.
    EXPECT_EQ(animator.currentStateName(), "Kick");
    for (int i = 0; i < 40; ++i) {
        eng.frames(1);
        furthest = std::max(furthest, bone(HumanBone::RightFoot).position().z);
    }
    EXPECT_GT(furthest, rest + 0.3f) << "the right foot swings forward through the ball";
    eng.frames(60);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_NEAR(bone(HumanBone::RightFoot).position().z, rest, 0.02f);
}

TEST_F(FigureTest, TheKeepersDivesEndByCallingGoForBallFalse) {
    struct Keeper : Behaviour {
        int ends = 0;
        // Reports the event as handled only for this name. The increment comes before the test of
        // its value, so the result is true from the first call on.
        bool onAnimationEvent(std::string_view op) override { return op == "GoForBallFalse" && ++ends; }
    };
    // The second figure is built 5 m beside the first, which stays in the scene, so each dive is
    // measured from its own starting point.
    for (const float side : {0.0f, 1.0f}) {
        SCOPED_TRACE(side);
        // Facing the kickers, as in the match: "JumpValueY" 1 dives to their right (+x).
        GameObject& root = build(Vec3(side * 5, 0, 0), false);
        root.transform().setEulerAngles(Vec3(0, 180, 0));
        auto* keeper = root.addComponent<Keeper>();
        Animator& animator = scenes::animateFigure(root, scenes::controllers::keeper());
        eng.frames(5);
        const float startX = bone(HumanBone::Hips).position().x;
        animator.setBool("Jump", true);
        animator.setFloat("JumpValueX", 1);
        animator.setFloat("JumpValueY", side);
        eng.frames(120);
        // "Jump" stays true for all 120 frames, and still the dive may end only once.
        EXPECT_EQ(keeper->ends, 1);
        const float moved = bone(HumanBone::Hips).position().x - startX;
        EXPECT_GT(std::abs(moved), 0.8f);
        // Side 1 must move towards +x and side 0 towards -x. The check above has already ruled out
        // a move too small to have a direction.
        EXPECT_EQ(moved > 0, side > 0.5f) << "the two sides dive apart";
    }
}

TEST_F(FigureTest, ARiggedFigureHasABodyOnEveryLimbJoinedToTheLimbAboveIt) {
    build(Vec3(0), true);
    eng.frames(1, kStep);
    EXPECT_EQ(bodies().size(), 11u);  // hips, trunk, head, two each of four limbs
    EXPECT_EQ(figure->getComponentsInChildren<ConeTwistJoint>(true).size(), 6u);  // trunk, neck, shoulders, hips
    EXPECT_EQ(figure->getComponentsInChildren<HingeJoint>(true).size(), 4u);      // elbows, knees
    for (const Rigidbody* b : bodies()) EXPECT_TRUE(b->isKinematic());
    scenes::setFigureKinematic(*figure, false);
    eng.frames(1, kStep);
    // Eleven limbs joined in a tree need one joint for each limb but the hips: 6 + 4 = 10.
    EXPECT_EQ(scene->physics().constraintCount(), 10);
}

// Physics takes the bones as the animation left them in the frame before, at its next step.
TEST_F(FigureTest, KinematicLimbsFollowTheirAnimatedBones) {
    GameObject& root = build(Vec3(0), true);
    Animator& animator = scenes::animateFigure(root, scenes::controllers::kicker());
    eng.frames(5, kStep);
    animator.setBool("Kick", true);
    float reach = 0;
    Vec3 boot = bone(HumanBone::RightFoot).transformPoint(Vec3(0, -0.01f, 0.04f));
    for (int i = 0; i < 40; ++i) {
        eng.frames(1, kStep);  // one physics step: the limbs move to last frame's pose
        // A ray from the figure's right, through where the boot was drawn last frame: the
        // shin's body carries the foot.
        const auto hit = scene->physics().raycast(Ray{Vec3(3, boot.y, boot.z), Vec3(-1, 0, 0)}, 10);
        ASSERT_TRUE(hit.has_value()) << "frame " << i;
        EXPECT_EQ(hit->transform().gameObject().name, "RightLowerLeg") << "frame " << i;
        reach = std::max(reach, boot.z);
        // Read after the ray test, because the bodies reach this pose only in the next round's
        // step.
        boot = bone(HumanBone::RightFoot).transformPoint(Vec3(0, -0.01f, 0.04f));
    }
    EXPECT_GT(reach, 0.3f) << "the kick swung the foot well forward";
}

TEST_F(FigureTest, AFigureTurnedLimpKeepsItsPoseAtFirst) {
    GameObject& root = build(Vec3(0, 0.02f, 0), true);
    Animator& animator = scenes::animateFigure(root, scenes::controllers::walker());
    animator.setBool("Moving", true);
    // Leaves the figure in the middle of its walk, so the limbs are released from a moving pose
    // rather than from the rest pose.
    eng.frames(40);
    std::map<std::string, Vec3> before;
    for (const Rigidbody* b : bodies()) before[b->gameObject().name] = b->position();
    // The animator has to stop first, or it would go on posing the bones that the bodies are now
    // to move.
    animator.setEnabled(false);
    scenes::setFigureKinematic(root, false);
    eng.frames(1, kStep);
    for (const Rigidbody* b : bodies()) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_FALSE(b->isKinematic());
        // One step of falling from rest is about 4 mm (9.81 × 0.02²), so 1 cm allows for gravity
        // but not for a limb that jumps as it is released.
        EXPECT_LT(glm::length(b->position() - before[b->gameObject().name]), 0.01f) << "no pop";
    }
}

TEST_F(FigureTest, ALimpFigureDroppedFromAMetreComesToRestInsideItsLimits) {
    GameObject& root = build(Vec3(0, 1, 0), true);
    eng.frames(1, kStep);  // joined in the rest pose
    scenes::setFigureKinematic(root, false);
    std::map<const Rigidbody*, Vec3> settled;  // where each limb was half a second before the end
    for (int i = 0; i < 150; ++i) {  // 3 s
        // 125 steps are done at this point and 25 are left, which is 0.5 s.
        if (i == 125)
            for (const Rigidbody* b : bodies()) settled[b] = b->position();
        eng.frames(1, kStep);
        for (const Rigidbody* b : bodies()) {
            ASSERT_TRUE(finite(b->position())) << b->gameObject().name;
            // Landing at 4.4 m/s (9 cm a step) may press a sole into the ground for a step;
            // no limb ever sinks to its middle, let alone through.
            for (const Collider* c : b->gameObject().getComponents<Collider>())
                EXPECT_GT(c->bounds().center.y, 0.0f) << b->gameObject().name << " through the ground at step " << i;
            EXPECT_GT(lowestPoint(*b), -0.1f) << b->gameObject().name << " deep in the ground at step " << i;
        }
        // Stops at the first step that fails, so that one bad landing does not repeat its messages
        // for the steps that follow.
        if (::testing::Test::HasFailure()) return;
    }
    for (const Rigidbody* b : bodies()) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_LT(glm::length(b->velocity()), 0.1f);
        EXPECT_LT(glm::length(b->position() - settled[b]), 0.02f) << "still moving in the last half second";
        EXPECT_LT(b->position().y, 0.5f) << "lying on the ground";
        // Stricter than the 10 cm allowed while landing: at rest a limb may press in by 2 cm at
        // most.
        EXPECT_GT(lowestPoint(*b), -0.02f) << "resting on the ground, not in it";
    }
    expectJointsInsideLimits();
}

TEST_F(FigureTest, LimpAndBackAHundredTimesKeepsTheLimbsAndLeaksNothing) {
    GameObject& root = build(Vec3(0, 0.3f, 0), true);
    eng.frames(1, kStep);
    // Lengths and counts are taken while the limbs are kinematic and compared in that same state
    // after the cycles, so the give of the joints while limp does not enter into it.
    const std::map<HumanBone, float> lengths = limbLengths();
    const int bodyCount = scene->physics().bodyCount();
    const int constraints = scene->physics().constraintCount();
    // Each cycle is 12 limp steps and 2 kinematic ones, 1400 steps in all. A body or joint left
    // behind by a switch would add up and show in the counts.
    for (int cycle = 0; cycle < 100; ++cycle) {
        scenes::setFigureKinematic(root, false);
        eng.frames(12, kStep);
        scenes::setFigureKinematic(root, true);
        eng.frames(2, kStep);
    }
    for (const auto& [b, length] : limbLengths()) EXPECT_NEAR(length, lengths.at(b), 1e-4f) << humanBoneName(b);
    EXPECT_EQ(scene->physics().bodyCount(), bodyCount);
    EXPECT_EQ(scene->physics().constraintCount(), constraints);
    // Lets the figure fall once more for 2 s, to show that the joints still hold their limits
    // after all the switching.
    scenes::setFigureKinematic(root, false);
    eng.frames(100, kStep);
    expectJointsInsideLimits();
}

}  // namespace
