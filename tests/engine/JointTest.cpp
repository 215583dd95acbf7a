// Joints between limb bodies: made when both bodies are in the world, frames from the poses at
// that moment, limits, no collision between joined limbs, and no constraint outliving a body.
#include "engine/Engine.h"
#include "engine/Joints.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds a two-limb arm under a kinematic holder and checks its joints through constraint counts,
// angles, distances and recorded contacts. arm() only sets up objects and components; the
// constraints come into being in the first step, so the tests call steps() before they read an
// angle. Touches, added to the limbs, notes which objects they collide with. The parameterized
// JointDeath cases take away one part of the arm and compare the number of constraints left at
// once and after more steps.
constexpr float kStep = Time::kFixedDeltaTime;

class Touches : public Behaviour {
public:
    // One entry per enter event, so a test can count the contacts with one named object or require
    // that there were none.
    std::vector<std::string> others;
    void onCollisionEnter(const Collision& c) override { others.push_back(c.gameObject->name); }
};

// An upper limb hanging from a kinematic holder, and a lower limb joined below it by a hinge.
struct Arm {
    GameObject* holder = nullptr;
    GameObject* upper = nullptr;
    GameObject* lower = nullptr;
    HingeJoint* elbow = nullptr;
    ConeTwistJoint* shoulder = nullptr;
};

struct JointTest : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
    }
    // The frame time equals the fixed step, so n frames advance the physics by n steps.
    void steps(int n) { eng.frames(n, kStep); }

    // A bone at `at` (world) under `parent`, with a capsule hanging below its origin.
    GameObject* limb(const std::string& name, Transform* parent, const Vec3& at, float length) {
        GameObject* o = scene->createObject(name, parent);
        o->transform().setPosition(at);
        // The capsule's centre lies half a length below the bone, so the capsule starts at the
        // bone's origin: Upper at y = 2 with length 0.3 reaches down to 1.7, which is where
        // Lower's origin is placed.
        o->addComponent<CapsuleCollider>()->set(0.05f, length, 1, Vec3(0, -length / 2, 0));
        o->addComponent<Rigidbody>();
        o->addComponent<Touches>();
        return o;
    }

    Arm arm() {
        Arm a;
        a.holder = scene->createObject("Holder");
        a.holder->transform().setPosition(Vec3(0, 2, 0));
        a.holder->addComponent<SphereCollider>()->setRadius(0.05f);
        // Kinematic, so gravity does not pull the holder down and the arm has a fixed point to
        // hang from.
        a.holder->addComponent<Rigidbody>()->setKinematic(true);
        a.upper = limb("Upper", &a.holder->transform(), Vec3(0, 2, 0), 0.3f);
        a.shoulder = a.upper->addComponent<ConeTwistJoint>();
        // Set after addComponent has returned, which is early enough because the joint is not made
        // before the next step.
        a.shoulder->connectedBody = a.holder->getComponent<Rigidbody>();
        // The axis points down along the limb, so a turn about the limb's length counts as twist
        // and a tilt away from it as swing.
        a.shoulder->axis = Vec3(0, -1, 0);
        a.lower = limb("Lower", &a.upper->transform(), Vec3(0, 1.7f, 0), 0.3f);
        a.elbow = a.lower->addComponent<HingeJoint>();
        a.elbow->connectedBody = a.upper->getComponent<Rigidbody>();
        return a;
    }
};

TEST_F(JointTest, JoinedLimbsHangTogetherWithoutTouchingEachOther) {
    const Arm a = arm();
    EXPECT_EQ(0, scene->physics().constraintCount()) << "made when the bodies enter the world";
    steps(1);
    EXPECT_TRUE(a.shoulder->isMade());
    EXPECT_TRUE(a.elbow->isMade());
    EXPECT_EQ(2, scene->physics().constraintCount());
    // A hard push sideways: the arm swings about the holder but stays joined at both ends (a
    // Bullet joint gives a little under load).
    a.lower->getComponent<Rigidbody>()->addForce(Vec3(2, 0, 0), ForceMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        steps(1);
        // The bones start at y = 2 and y = 1.7, so 0.3 is the length the elbow must keep. The
        // shoulder joins two bones at the same point, hence 0 in the next check.
        ASSERT_NEAR(0.3f, distance(a.upper->transform().position(), a.lower->transform().position()), 0.03f) << i;
        ASSERT_NEAR(0.0f, distance(a.holder->transform().position(), a.upper->transform().position()), 0.03f) << i;
        // Three degrees of slack, here and for the hinge, because the limits give a little under
        // load as well.
        ASSERT_LE(a.shoulder->swingAngle(), a.shoulder->swingSpan1 + 3);
        ASSERT_GE(a.elbow->angle(), a.elbow->lowLimit - 3);
        ASSERT_LE(a.elbow->angle(), a.elbow->highLimit + 3);
    }
    EXPECT_TRUE(a.upper->getComponent<Touches>()->others.empty()) << "joined limbs overlap at the elbow but never touch";
    EXPECT_TRUE(a.lower->getComponent<Touches>()->others.empty());
}

// Limbs of one jointed figure never touch each other, joined directly or not; a limb of another
// figure does. Here a hand folded back onto the upper arm overlaps it from the start.
TEST_F(JointTest, LimbsOfOneFigureNeverTouchButAnotherFiguresDo) {
    const Arm a = arm();
    GameObject* hand = limb("Hand", &a.lower->transform(), Vec3(0, 1.7f, 0.02f), 0.3f);
    // Turned half round about x, the capsule that hung below the bone covers y = 1.7 to 2, just
    // like Upper. Their axes are 0.02 apart and the radii add up to 0.1, so they overlap. The hand
    // is joined to Lower, not to Upper, which makes this the indirect case.
    hand->transform().setRotation(euler(Vec3(180, 0, 0)));  // reaches up along the upper arm
    auto* wrist = hand->addComponent<HingeJoint>();
    wrist->connectedBody = a.lower->getComponent<Rigidbody>();
    // Has no joint, so it belongs to no figure. Its axis is 0.03 from Upper's, well within the 0.1
    // of both radii, so the two overlap from the start.
    GameObject* stranger = limb("Stranger", nullptr, Vec3(0.03f, 1.9f, 0), 0.3f);
    // Without gravity it does not simply fall away from the arm during the ten steps.
    stranger->getComponent<Rigidbody>()->setUseGravity(false);
    steps(10);
    ASSERT_TRUE(wrist->isMade());
    const auto& upperTouches = a.upper->getComponent<Touches>()->others;
    const auto& handTouches = hand->getComponent<Touches>()->others;
    EXPECT_EQ(0, std::count(handTouches.begin(), handTouches.end(), "Upper"));
    EXPECT_EQ(0, std::count(upperTouches.begin(), upperTouches.end(), "Hand"));
    // Exactly one also means that the contact did not end and begin again within the ten steps.
    EXPECT_EQ(1, std::count(upperTouches.begin(), upperTouches.end(), "Stranger"));
}

TEST_F(JointTest, HingeAngleIsZeroInTheMadePoseAndPositiveForATurnAboutItsAxis) {
    const Arm a = arm();
    // Kinematic bodies follow their bones, so the rotations set below reach the joints exactly
    // instead of being changed by gravity or limits.
    a.upper->getComponent<Rigidbody>()->setKinematic(true);
    a.lower->getComponent<Rigidbody>()->setKinematic(true);
    // Makes the joints while the arm hangs straight; that pose becomes the zero for the angles
    // read afterwards.
    steps(1);
    EXPECT_NEAR(0.0f, a.elbow->angle(), 0.01f);
    EXPECT_NEAR(0.0f, a.shoulder->swingAngle(), 0.01f);
    a.lower->transform().setLocalRotation(angleAxis(-30, Vec3(1, 0, 0)));
    steps(1);
    EXPECT_NEAR(-30.0f, a.elbow->angle(), 0.05f);
    // The right-hand factor acts first: 15 degrees about the limb's own length, then a tilt of 20
    // about z. The joint has to separate them again into twist 15 and swing 20.
    a.upper->transform().setLocalRotation(angleAxis(20, Vec3(0, 0, 1)) * angleAxis(15, Vec3(0, 1, 0)));
    steps(1);
    EXPECT_NEAR(20.0f, a.shoulder->swingAngle(), 0.05f);
    // The sign is left open: the joint's axis points down, against the +y of the rotation.
    EXPECT_NEAR(15.0f, std::abs(a.shoulder->twistAngle()), 0.05f);
}

// A kinematic figure that nothing can touch sits out of Bullet's step while its bones move;
// whatever asks about it meets the pose of now, not the one Bullet last had.
TEST_F(JointTest, AFigureOutOfTheStepMeetsRaysJointAnglesAndContactsInItsPoseOfNow) {
    const Arm a = arm();
    Rigidbody* upper = a.upper->getComponent<Rigidbody>();
    Rigidbody* lower = a.lower->getComponent<Rigidbody>();
    upper->setKinematic(true);
    lower->setKinematic(true);
    steps(3);
    const auto walkAndBend = [&](int from, int to) {  // 0.1 m along x and 1 degree of elbow a step
        for (int i = from; i <= to; ++i) {
            a.holder->transform().setPosition(Vec3(0.1f * static_cast<float>(i), 2, 0));
            a.lower->transform().setLocalRotation(angleAxis(-static_cast<float>(i), Vec3(1, 0, 0)));
            steps(1);
        }
    };
    walkAndBend(1, 30);
    ASSERT_TRUE(lower->isSleeping()) << "moving every step, yet out of the step";
    EXPECT_NEAR(-30.0f, a.elbow->angle(), 0.05f);

    walkAndBend(31, 50);
    ASSERT_TRUE(lower->isSleeping());
    const Vec3 forearm = a.lower->transform().transformPoint(Vec3(0, -0.15f, 0));
    const auto hit = scene->physics().raycast(Ray{forearm - Vec3(0, 0, 2), Vec3(0, 0, 1)}, 4);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(a.lower, &hit->collider->gameObject());
    EXPECT_LT(glm::distance(forearm, hit->point), 0.1f) << "on the surface of the forearm's capsule, 0.05 thick";
    EXPECT_FALSE(scene->physics().raycast(Ray{Vec3(0, 1.85f, -2), Vec3(0, 0, 1)}, 4).has_value())
        << "nothing is left where the arm was when it left the step";

    // A ball flies from beyond reach to where the upper arm will be as it walks on, slower.
    GameObject* ball = scene->createObject("Ball");
    ball->transform().setPosition(Vec3(5.4f, 1.85f, -4));
    ball->addComponent<SphereCollider>()->setRadius(0.1f);
    auto* body = ball->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity(Vec3(0, 0, 10));
    steps(1);
    ASSERT_TRUE(upper->isSleeping()) << "the ball is still out of reach";
    for (int i = 1; i <= 40; ++i) {
        a.holder->transform().setPosition(Vec3(5 + 0.02f * static_cast<float>(i), 2, 0));
        steps(1);
    }
    const auto& touches = a.upper->getComponent<Touches>()->others;
    EXPECT_EQ(1, std::count(touches.begin(), touches.end(), "Ball"));
    EXPECT_LT(ball->transform().position().z, 0.0f) << "the ball bounced off the arm where it is now";
}

struct DeathCase {
    const char* name;
    std::function<void(Scene&, const Arm&)> act;
    // Out of the two that arm() makes. Upper's body is part of both joints, so losing it leaves 0,
    // while Lower's is part of the elbow alone and leaves 1.
    int constraintsLeft;
};

class JointDeath : public JointTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(JointDeath, NoConstraintOutlivesItsJointOrEitherBody) {
    const Arm a = arm();
    steps(2);
    ASSERT_EQ(2, scene->physics().constraintCount());
    GetParam().act(*scene, a);
    EXPECT_EQ(GetParam().constraintsLeft, scene->physics().constraintCount()) << "at once, not at the end of the frame";
    steps(30);  // the rest keeps simulating
    // Checked again because joints are made during steps: one that lost a body must not be made
    // anew, and the untouched ones must stay.
    EXPECT_EQ(GetParam().constraintsLeft, scene->physics().constraintCount());
}

// Deactivating the holder leaves 0 because both limbs are its descendants and go inactive with it.
// Turning a body kinematic takes nothing out of the world, so both constraints stay.
INSTANTIATE_TEST_SUITE_P(
    Joints, JointDeath,
    ::testing::Values(
        DeathCase{"ChildBodyDestroyed", [](Scene& s, const Arm& a) { s.destroy(a.lower->getComponent<Rigidbody>()); }, 1},
        DeathCase{"ParentBodyDestroyed", [](Scene& s, const Arm& a) { s.destroy(a.upper->getComponent<Rigidbody>()); }, 0},
        DeathCase{"JointDestroyed", [](Scene& s, const Arm& a) { s.destroy(a.elbow); }, 1},
        DeathCase{"ChildObjectDestroyed", [](Scene& s, const Arm& a) { s.destroy(a.lower); }, 1},
        DeathCase{"MiddleObjectDestroyed", [](Scene& s, const Arm& a) { s.destroy(a.upper); }, 0},
        DeathCase{"ChildDeactivated", [](Scene&, const Arm& a) { a.lower->setActive(false); }, 1},
        DeathCase{"HolderDeactivated", [](Scene&, const Arm& a) { a.holder->setActive(false); }, 0},
        DeathCase{"ChildTurnedKinematic", [](Scene&, const Arm& a) { a.lower->getComponent<Rigidbody>()->setKinematic(true); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, AFreedConnectedBodyLeavesNoDanglingReference) {
    const Arm a = arm();
    steps(1);
    // A weak reference, so the test can tell whether the joint itself survived before looking
    // inside it. Only Upper's body is destroyed; its object stays, and so does Lower beneath it.
    Ref<HingeJoint> elbow(a.elbow);
    scene->destroy(a.upper->getComponent<Rigidbody>());
    // Destruction is deferred, so a frame has to end before the body is really freed.
    steps(1);
    ASSERT_TRUE(elbow);
    EXPECT_EQ(nullptr, elbow->connectedBody) << "the freed body is no longer referred to";
    EXPECT_FALSE(elbow->isMade());
}

TEST_F(JointTest, AJointComesBackWhenItsBodiesDo) {
    const Arm a = arm();
    steps(1);
    a.lower->setActive(false);
    steps(1);
    EXPECT_EQ(1, scene->physics().constraintCount());
    // The joint component stayed on the inactive object with its connectedBody, so activating the
    // object is enough to have the constraint made again in the next step.
    a.lower->setActive(true);
    steps(1);
    EXPECT_EQ(2, scene->physics().constraintCount());
    EXPECT_TRUE(a.elbow->isMade());
}

TEST_F(JointTest, SceneUnloadFreesJointsWithTheirBodies) {
    arm();
    steps(1);
    eng.loadEmptyScene("Next");
    // Asked through eng.scene(), since the fixture's pointer was taken from the scene that has
    // just been replaced.
    EXPECT_EQ(0, eng.scene().physics().constraintCount());
    EXPECT_EQ(0, eng.scene().physics().bodyCount());
}

}  // namespace
