// A whole humanoid rig of jointed limbs: dropped limp it settles on the ground inside its joint
// limits; switched limp and back a hundred times it keeps its limbs and leaks nothing; posed
// while kinematic it follows its bones and turns limp from that pose without a jump.
#include "HumanoidRig.h"

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kStep = Time::kFixedDeltaTime;
// Degrees past a limit: at rest, and while an impact loads a joint (Bullet's limits are soft).
constexpr float kRestingSlack = 5;
constexpr float kImpactSlack = 15;

struct JointRig : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        GameObject* ground = scene->createObject("Ground");
        ground->transform().setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>()->setSize(Vec3(40, 1, 40));
    }
    void steps(int n) { eng.frames(n, kStep); }

    static bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    static float lowestPoint(const GameObject& limb, const rig::LimbSpec& spec) {
        const Transform& t = limb.transform();
        const Vec3 centre = t.transformPoint(Vec3(0, spec.along, 0));
        const Vec3 axis = t.rotation() * (spec.direction == 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
        const float half = spec.length / 2 - spec.radius;
        return centre.y - std::abs(axis.y) * half - spec.radius;
    }

    // Every joint inside its limits, every limb finite and above the ground; the first fault found.
    static std::string fault(const rig::Rig& r, float groundSlack = 0.02f, float limitSlack = kRestingSlack) {
        for (size_t i = 0; i < r.limbs.size(); ++i) {
            const GameObject& limb = *r.limbs[i];
            if (!finite(limb.transform().position())) return limb.name + " is not finite";
            const rig::LimbSpec& spec = rig::kLimbs[i];
            if (lowestPoint(limb, spec) < -groundSlack) return limb.name + " is through the ground";
            if (const auto* hinge = dynamic_cast<const HingeJoint*>(r.joints[i])) {
                const float a = hinge->angle();
                if (a < spec.limitA - limitSlack || a > spec.limitB + limitSlack)
                    return limb.name + " hinge at " + std::to_string(a);
            } else if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(r.joints[i])) {
                if (cone->swingAngle() > std::max(spec.limitA, spec.limitB) + limitSlack)
                    return limb.name + " swing at " + std::to_string(cone->swingAngle());
                if (std::abs(cone->twistAngle()) > spec.limitC + limitSlack)
                    return limb.name + " twist at " + std::to_string(cone->twistAngle());
            }
        }
        return "";
    }

    // How far each limb's bone origin is from its parent's: fixed by the joint on the parent body.
    static std::vector<float> boneLengths(const rig::Rig& r) {
        std::vector<float> out;
        for (size_t i = 0; i < r.limbs.size(); ++i) {
            const int p = rig::kLimbs[i].parent;
            if (p < 0) continue;
            out.push_back(distance(r.limbs[i]->transform().position(), r.limbs[static_cast<size_t>(p)]->transform().position()));
        }
        return out;
    }
};

TEST_F(JointRig, ALimpRigDroppedFromAMetreComesToRestInsideItsLimits) {
    const rig::Rig r = rig::build(*scene, Vec3(0, 1, 0));
    // Landing at 4.4 m/s, a limb may sink one step's travel before its contact pushes back.
    constexpr float kLanding = 0.1f;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        ASSERT_EQ("", fault(r, kLanding, kImpactSlack)) << "step " << i;
    }
    EXPECT_EQ("", fault(r)) << "at rest";
    for (const Rigidbody* b : r.bodies) {
        EXPECT_LT(length(b->velocity()), 0.1f) << b->gameObject().name << " still moves after 3 s";
        EXPECT_LT(length(b->angularVelocity()), 0.5f) << b->gameObject().name;
    }
    EXPECT_LT(r.limbs[0]->transform().position().y, 0.3f) << "the hips came down";
}

TEST_F(JointRig, AHundredLimpAndKinematicCyclesKeepTheLimbsAndLeakNothing) {
    const rig::Rig r = rig::build(*scene, Vec3(0, 0, 0));
    r.setKinematic(true);
    steps(1);
    const std::vector<float> lengths = boneLengths(r);
    const int bodies = scene->physics().bodyCount();
    const int joints = scene->physics().constraintCount();
    ASSERT_EQ(static_cast<int>(rig::kLimbs.size()) - 1, joints);
    for (int cycle = 0; cycle < 100; ++cycle) {
        r.setKinematic(false);
        steps(8);
        r.setKinematic(true);
        steps(2);
        ASSERT_EQ("", fault(r, 0.05f, kImpactSlack)) << "cycle " << cycle;
    }
    EXPECT_EQ(bodies, scene->physics().bodyCount());
    EXPECT_EQ(joints, scene->physics().constraintCount());
    const std::vector<float> after = boneLengths(r);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], after[i], 0.02f) << "bone " << i;
}

TEST_F(JointRig, AKinematicRigFollowsItsBonesAndTurnsLimpFromThatPoseWithoutAJump) {
    const rig::Rig r = rig::build(*scene, Vec3(0, 0, 0));
    r.setKinematic(true);
    steps(1);
    GameObject* lowerArm = r.limbs[8];
    GameObject* upperLeg = r.limbs[5];
    auto* elbow = static_cast<HingeJoint*>(r.joints[8]);
    auto* hip = static_cast<ConeTwistJoint*>(r.joints[5]);
    lowerArm->transform().setLocalRotation(angleAxis(-60, Vec3(1, 0, 0)));
    upperLeg->transform().setLocalRotation(angleAxis(-25, Vec3(1, 0, 0)));
    steps(1);
    EXPECT_NEAR(-60.0f, elbow->angle(), 0.1f) << "the kinematic bodies followed their bones";
    EXPECT_NEAR(25.0f, hip->swingAngle(), 0.1f);

    std::vector<Vec3> before;
    for (const GameObject* limb : r.limbs) before.push_back(limb->transform().position());
    r.setKinematic(false);
    steps(1);
    for (size_t i = 0; i < r.limbs.size(); ++i)
        EXPECT_LT(distance(before[i], r.limbs[i]->transform().position()), 0.01f) << r.limbs[i]->name << " jumped";
    EXPECT_NEAR(-60.0f, elbow->angle(), 2.0f) << "limp from the pose it had";
    EXPECT_NEAR(25.0f, hip->swingAngle(), 2.0f);
    for (const Rigidbody* b : r.bodies) EXPECT_LT(length(b->velocity()), 0.5f) << b->gameObject().name;
}

}  // namespace
