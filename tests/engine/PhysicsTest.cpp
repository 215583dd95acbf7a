// Physics on Bullet as the game sees it: bodies, forces, drag, kinematic switching, teleports,
// trigger and collision enters, ray casts, continuous collision, and handlers that destroy or
// disable things. Every test drives the real engine with frames of 0.02 s (one fixed step each).
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds small scenes in a running engine and compares poses, velocities, contact hooks and ray
// hits with numbers worked out by hand. A test makes its objects with ball, box and ground,
// attaches a ContactLog through logOn, advances with steps and then reads transforms, bodies and
// logs. Each frame that steps runs lasts kStep, so expected values can be written as counts of
// steps. Hooks are delivered while steps runs, and the react function of a ContactLog lets a test
// change the scene from inside one. The parameterised suites run the same scene under several
// settings.
constexpr float kStep = Time::kFixedDeltaTime;
// Size of the downward acceleration, along -y. The free fall predictions rest on it, so it has to
// agree with the gravity of the physics world.
constexpr float kG = 9.81f;

// Records the contact hooks of its object.
class ContactLog : public Behaviour {
public:
    // Names are stored as copies, so they can still be compared after the other object has been
    // destroyed.
    std::vector<std::string> triggers;    // names of the other objects
    std::vector<std::string> collisions;
    // A Collision holds pointers to the other object, its collider and its body; follow them only
    // while that object is alive.
    std::vector<Collision> last;          // every collision received
    // Gets this log and the other object's name, and may be left empty. Since it runs after
    // recording, an event whose handler destroys or disables something is still in the lists.
    std::function<void(ContactLog&, const std::string&)> react;  // runs after recording

    void onTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name);
        if (react) react(*this, other.gameObject().name);
    }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->name);
        last.push_back(c);
        if (react) react(*this, c.gameObject->name);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
    }

    // Passing kStep gives each frame exactly one fixed step; a different frame time would break
    // the step counts that the expectations are built on.
    void steps(int n) { eng.frames(n, kStep); }

    // The mass stays at its default of 1 unless a test sets it, so an impulse of 5 means a change
    // of 5 m/s. The returned pointer belongs to the scene.
    GameObject* ball(const std::string& name, const Vec3& at, float radius = 0.5f, bool gravity = true) {
        GameObject* o = scene->createObject(name);
        o->transform().setPosition(at);
        auto* body = o->addComponent<Rigidbody>();
        body->setUseGravity(gravity);
        o->addComponent<SphereCollider>()->setRadius(radius);
        return o;
    }

    // Has no Rigidbody, so the box is a static collider until a test adds one.
    GameObject* box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false) {
        GameObject* o = scene->createObject(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    }

    // One unit thick and centred at y = -0.5, so its top is at y = 0 and a ball of radius r rests
    // with its centre at y = r.
    GameObject* ground() { return box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

    // Dereferences without a check: the object must have a Rigidbody.
    static Rigidbody& bodyOf(GameObject* o) { return *o->getComponent<Rigidbody>(); }
    // Adds a new log on each call, so calling it twice for one object gives two behaviours that
    // both hear its contacts.
    static ContactLog& logOn(GameObject* o) { return *o->addComponent<ContactLog>(); }
};

// The tolerance applies to each axis on its own, not to the distance between the points.
void expectNear(const Vec3& expected, const Vec3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Degrees; asin of the difference's vector part keeps precision near zero, where acos does not.
float angleBetween(const Quat& a, const Quat& b) {
    const Quat d = glm::inverse(a) * b;
    // The vector part's length is the sine of half the angle: for a 90 degree turn it is 0.7071,
    // asin gives 45 degrees and doubling gives 90. Rounding can push the length just above 1,
    // where asin returns NaN, hence the min. Taking the length also drops the sign, so q and -q
    // count as the same rotation.
    return glm::degrees(2.0f * std::asin(std::min(1.0f, glm::length(Vec3(d.x, d.y, d.z)))));
}

// ---- gravity ----

struct GravityCase {
    const char* name;
    bool offBeforeFirstStep;  // switched off before the body ever stepped (Bullet resets gravity on add)
};

class GravitySwitch : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravitySwitch, OffHoldsTheBodyStillAndOnMakesItFallAtOnce) {
    GameObject* o = ball("Ball", Vec3(0, 10, 0));
    Rigidbody& body = bodyOf(o);
    if (GetParam().offBeforeFirstStep) {
        body.setUseGravity(false);
    } else {
        // Lets the ball pick up speed first. Clearing the velocity and putting it back at y = 10
        // then gives both cases the same starting state.
        steps(5);
        body.setUseGravity(false);
        body.setVelocity(Vec3(0));
        o->transform().setPosition(Vec3(0, 10, 0));
    }
    steps(25);
    EXPECT_NEAR(10.0f, o->transform().position().y, 1e-4f);
    EXPECT_NEAR(0.0f, body.velocity().y, 1e-4f);

    body.setUseGravity(true);
    steps(25);
    // Semi-implicit Euler: v_n = -g n dt, y drop = g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(-kG * 25 * kStep, body.velocity().y, 1e-3f);
    // With 25 steps of 0.02 s the speed is 9.81 * 0.5 = 4.905 m/s and the drop is 9.81 * 0.0004 *
    // 325 = 1.275, so the ball ends near y = 8.725.
    EXPECT_NEAR(10.0f - kG * kStep * kStep * 25 * 26 / 2, o->transform().position().y, 1e-3f);
}

// The last argument turns the case's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Physics, GravitySwitch,
                         ::testing::Values(GravityCase{"BeforeFirstStep", true}, GravityCase{"WhileFalling", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- kinematic switching ----

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndTurnsDynamicWhereItStands) {
    GameObject* o = ball("Ball", Vec3(0, 5, 0));
    Rigidbody& body = bodyOf(o);
    body.setKinematic(true);
    steps(10);
    EXPECT_NEAR(5.0f, o->transform().position().y, 1e-5f) << "a kinematic body ignores gravity";

    const Vec3 spot(3, 4, -2);
    const Quat turn = euler(0, 90, 30);
    o->transform().setPositionAndRotation(spot, turn);
    steps(1);
    // Cast straight down over the new place to show that the collision shape moved and not just
    // the transform. The sphere's centre is at y = 4 and its radius is 0.5, so the ray meets it at
    // 4.5.
    const auto hit = scene->physics().raycast(Ray{Vec3(3, 10, -2), Vec3(0, -1, 0)});
    ASSERT_TRUE(hit.has_value()) << "the body moved with its transform";
    EXPECT_EQ(o, &hit->collider->gameObject());
    EXPECT_NEAR(4.5f, hit->point.y, 1e-3f);

    body.setKinematic(false);
    EXPECT_FALSE(body.isKinematic());
    // Read before any step: the switch itself must leave the pose alone.
    expectNear(spot, o->transform().position(), 1e-5f);
    steps(1);
    // One step of free fall from rest, from exactly where it stood.
    expectNear(spot - Vec3(0, kG * kStep * kStep, 0), o->transform().position(), 1e-4f);
    EXPECT_LT(angleBetween(turn, o->transform().rotation()), 0.01f);
}

TEST_F(PhysicsTest, EachSwitchBetweenKinematicAndDynamicIsTracedOnce) {
    GameObject* o = ball("Limb", Vec3(0, 5, 0));
    Rigidbody& body = bodyOf(o);
    std::vector<std::string> lines;
    // Keeps what follows the first space, so the leading field of a trace line does not matter to
    // the comparison. Without a space, find returns npos, adding 1 wraps to 0 and the whole line
    // is kept.
    Trace::setSink([&](const std::string& line) { lines.push_back(line.substr(line.find(' ') + 1)); });
    Trace::setEnabled(true);
    body.setKinematic(true);
    body.setKinematic(true);  // no change, no line
    steps(1);
    body.setKinematic(false);
    // A body under a root is a figure's limb: its line names the figure too.
    o->transform().setParent(&scene->createObject("Figure")->transform(), true);
    body.setKinematic(true);
    // Tracing is stopped and the sink removed before the test ends, because the sink refers to the
    // local lines.
    Trace::setEnabled(false);
    Trace::setSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"kinematic \"Limb\" true", "kinematic \"Limb\" false",
                                        "kinematic \"Limb\" true of \"Figure\""}),
              lines);
}

TEST_F(PhysicsTest, DynamicBodyTurnedKinematicStopsWhereItIs) {
    GameObject* o = ball("Ball", Vec3(0, 20, 0));
    Rigidbody& body = bodyOf(o);
    body.setAngularVelocity(Vec3(0, 3, 0));
    steps(20);
    const Vec3 at = o->transform().position();
    const Quat facing = o->transform().rotation();
    // Twenty steps drop the ball by 9.81 * 0.0004 * 210 = 0.82, to about y = 19.18. The check
    // makes sure it is really moving when it is made kinematic.
    ASSERT_LT(at.y, 19.5f);

    body.setKinematic(true);
    expectNear(at, o->transform().position(), 1e-6f);
    steps(20);
    expectNear(at, o->transform().position(), 1e-5f);
    EXPECT_LT(angleBetween(facing, o->transform().rotation()), 0.01f);
    expectNear(Vec3(0), body.velocity(), 1e-5f);

    body.setKinematic(false);
    steps(1);
    // From rest, one step falls about 0.004. Had the 3.9 m/s from before the switch been kept, the
    // step would cover about 0.08, far outside the tolerance.
    EXPECT_NEAR(at.y - kG * kStep * kStep, o->transform().position().y, 1e-4f) << "falls again from rest";
}

// ---- forces ----

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool relative;
    Vec3 expectedVelocity;  // after one step, body of mass 2 turned 90 degrees about y
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, EachModeChangesVelocityByItsRuleAndRelativeVectorsTurnWithTheBody) {
    const ForceCase& c = GetParam();
    GameObject* o = ball("Ball", Vec3(0, 5, 0), 0.5f, false);
    o->transform().setRotation(euler(0, 90, 0));  // its forward (0, 0, 1) now points along +x
    Rigidbody& body = bodyOf(o);
    body.setMass(2);
    body.angularDrag = 0;
    // A step with no force applied, so that the new mass and rotation are in place before the
    // measured one.
    steps(1);
    const Vec3 v(0, 0, 4);
    if (c.relative)
        body.addRelativeForce(v, c.mode);
    else
        body.addForce(v, c.mode);
    steps(1);
    expectNear(c.expectedVelocity, body.velocity(), 1e-4f);
    // A second step without a new call: a force that was not cleared after its step would raise
    // the velocity again.
    steps(1);
    SCOPED_TRACE("a force lasts one step only");
    expectNear(c.expectedVelocity, body.velocity(), 1e-4f);
}

// The vector has length 4 and the mass is 2. Impulse divides by mass (4 / 2 = 2), VelocityChange
// applies as it is (4), Force scales by step and mass (4 * 0.02 / 2 = 0.04) and Acceleration by
// the step alone (4 * 0.02 = 0.08). Relative cases come out along +x, because the turned body's
// forward points there.
INSTANTIATE_TEST_SUITE_P(
    Physics, Forces,
    ::testing::Values(ForceCase{"ImpulseRelative", ForceMode::Impulse, true, Vec3(2, 0, 0)},
                      ForceCase{"ImpulseWorld", ForceMode::Impulse, false, Vec3(0, 0, 2)},
                      ForceCase{"VelocityChangeRelative", ForceMode::VelocityChange, true, Vec3(4, 0, 0)},
                      ForceCase{"ForceRelative", ForceMode::Force, true, Vec3(4 * kStep / 2, 0, 0)},
                      ForceCase{"AccelerationRelative", ForceMode::Acceleration, true, Vec3(4 * kStep, 0, 0)},
                      ForceCase{"ForceWorld", ForceMode::Force, false, Vec3(0, 0, 4 * kStep / 2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesWakeASleepingBodyAndKinematicBodiesIgnoreThem) {
    ground();
    GameObject* o = ball("Ball", Vec3(0, 0.5f, 0));
    Rigidbody& body = bodyOf(o);
    // 200 steps are 4 s, well past the two seconds a body waits by default before it sleeps.
    steps(200);
    ASSERT_TRUE(body.isSleeping()) << "a ball resting on the ground goes to sleep";
    body.addForce(Vec3(0, 5, 0), ForceMode::Impulse);
    steps(5);
    EXPECT_GT(o->transform().position().y, 0.8f);

    // Making the body kinematic also ends its upward motion, so any movement after this could come
    // only from the impulses below.
    body.setKinematic(true);
    const Vec3 at = o->transform().position();
    body.addForce(Vec3(0, 50, 0), ForceMode::Impulse);
    body.addTorque(Vec3(0, 50, 0), ForceMode::Impulse);
    steps(5);
    expectNear(at, o->transform().position(), 1e-5f);
}

TEST_F(PhysicsTest, TorqueImpulseAndVelocityChangeSpinTheBody) {
    GameObject* o = ball("Ball", Vec3(0, 5, 0), 0.5f, false);
    Rigidbody& body = bodyOf(o);
    body.angularDrag = 0;
    // VelocityChange skips the moment of inertia: 3 is added directly as 3 rad/s, unlike the
    // impulse further down.
    body.addTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    steps(1);
    expectNear(Vec3(0, 3, 0), body.angularVelocity(), 1e-4f);
    // A solid sphere of mass 1 and radius 0.5: I = 0.1, so an impulse of 0.1 adds 1 rad/s.
    body.addTorque(Vec3(0, 0.1f, 0), ForceMode::Impulse);
    steps(1);
    expectNear(Vec3(0, 4, 0), body.angularVelocity(), 1e-3f);
}

// ---- drag ----

TEST_F(PhysicsTest, DragScalesVelocityByOneMinusDragTimesStepEachStep) {
    GameObject* o = ball("Ball", Vec3(0, 5, 0), 0.5f, false);
    Rigidbody& body = bodyOf(o);
    body.drag = 2;
    body.angularDrag = 2;
    body.setVelocity(Vec3(10, 0, 0));
    body.setAngularVelocity(Vec3(0, 5, 0));
    float expected = 10;
    float expectedSpin = 5;
    for (int i = 0; i < 10; ++i) {
        steps(1);
        // The factor is 1 - 2 * 0.02 = 0.96, so ten steps take 10 m/s to about 6.648. Exponential
        // decay would give about 6.703, which the tolerance of 1e-4 tells apart.
        expected *= 1 - 2 * kStep;
        expectedSpin *= 1 - 2 * kStep;
        ASSERT_NEAR(expected, body.velocity().x, 1e-4f) << "step " << i;
        ASSERT_NEAR(expectedSpin, body.angularVelocity().y, 1e-4f) << "step " << i;
    }
}

TEST_F(PhysicsTest, DragBeyondOneOverStepStopsTheBodyInsteadOfReversingIt) {
    GameObject* o = ball("Ball", Vec3(0, 5, 0), 0.5f, false);
    Rigidbody& body = bodyOf(o);
    // The raw factor is 1 - 1.6 = -0.6, which would send the ball back at 6 m/s; it has to be held
    // at 0.
    body.drag = 80;  // 1 - 80 * 0.02 < 0
    body.setVelocity(Vec3(10, 0, 0));
    steps(1);
    expectNear(Vec3(0), body.velocity(), 1e-6f);
}

// ---- teleports ----

struct TeleportCase {
    const char* name;
    bool throughParent;  // the body is a child and its parent is moved
};

class Teleport : public PhysicsTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleport, WritingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    GameObject* holder = scene->createObject("Holder");
    GameObject* o = ball("Ball", Vec3(0, 5, 0), 0.5f, false);
    // The holder stands at the origin, so the ball has the same position under it as without it.
    if (GetParam().throughParent) o->transform().setParent(&holder->transform());
    Rigidbody& body = bodyOf(o);
    body.setVelocity(Vec3(1, 0, 0));
    steps(3);
    expectNear(Vec3(3 * kStep, 5, 0), o->transform().position(), 1e-4f);

    // Both branches put the ball at x = 10.06. The parent case gets there through its local x of
    // 0.06, the distance covered in three steps at 1 m/s.
    if (GetParam().throughParent)
        holder->transform().setPosition(Vec3(10, 0, 0));
    else
        o->transform().setPosition(Vec3(10 + 3 * kStep, 5, 0));
    steps(1);
    // The kept velocity adds one more step of 0.02 to the written position, giving 10.08. A
    // teleport that cleared the velocity would leave the ball at 10.06.
    expectNear(Vec3(10 + 4 * kStep, 5, 0), o->transform().position(), 1e-4f);
    expectNear(Vec3(1, 0, 0), body.velocity(), 1e-5f);
    // Confirms that the collision shape arrived too: the ray comes down on the new place.
    const auto hit = scene->physics().raycast(Ray{Vec3(10 + 4 * kStep, 20, 0), Vec3(0, -1, 0)});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(o, &hit->collider->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Physics, Teleport,
                         ::testing::Values(TeleportCase{"OwnTransform", false}, TeleportCase{"ParentMoved", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A figure's kinematic leg (a box under its root) comes back to where a ball lies: moved there
// by a position write it strikes the ball at the speed of the whole jump in one step; moved by
// Physics::teleport it arrives at rest and the ball only settles out of it.
TEST_F(PhysicsTest, AKinematicJumpIsAMotionButATeleportArrivesAtRest) {
    struct Case {
        const char* name;
        bool teleport;
    };
    for (const Case c : {Case{"position write", false}, Case{"teleport", true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scene, and the member has to be replaced because ball and box
        // create their objects in it.
        scene = &eng.loadEmptyScene();
        ground();
        GameObject* ballObject = ball("Ball", Vec3(0, 0.11f, 0), 0.11f);
        GameObject* root = scene->createObject("Walker");
        root->transform().setPosition(Vec3(6, 0, 0));
        GameObject* leg = scene->createObject("Leg");
        leg->transform().setParent(&root->transform());
        leg->transform().setLocalPosition(Vec3(0.1f, 0.4f, 0));
        leg->addComponent<Rigidbody>()->setKinematic(true);
        leg->addComponent<BoxCollider>()->setSize(Vec3(0.2f, 0.8f, 0.2f));
        // Lets the ball settle, so that any speed measured later comes from the leg's arrival.
        steps(100);
        Rigidbody& ballBody = bodyOf(ballObject);
        ASSERT_LT(length(ballBody.velocity()), 0.01f);

        // The root moves 6 m in either case. Taken as motion within one step of 0.02 s that is 300
        // m/s, which is why the two limits below can lie so far apart.
        if (c.teleport)
            Physics::teleport(root->transform(), Vec3(0, 0, 0));
        else
            root->transform().setPosition(Vec3(0, 0, 0));
        float fastest = 0;
        for (int i = 0; i < 20; ++i) {
            steps(1);
            // Keeps the peak, since the ball may already have slowed down again when the loop
            // ends.
            fastest = std::max(fastest, length(ballBody.velocity()));
        }
        // Both ways must end in the same pose, with the leg's box over the spot where the ball
        // lay; the difference is the speed it arrives with.
        expectNear(Vec3(0.1f, 0.4f, 0), leg->transform().position(), 1e-4f);
        if (c.teleport)
            EXPECT_LT(fastest, 3.0f) << "the ball was struck by a teleport";
        else
            EXPECT_GT(fastest, 30.0f) << "the fixture no longer shows a jump as a motion";
    }
}

TEST_F(PhysicsTest, RigidbodySetPositionTeleportsASleepingBody) {
    ground();
    GameObject* o = ball("Ball", Vec3(0, 0.5f, 0));
    Rigidbody& body = bodyOf(o);
    steps(200);
    ASSERT_TRUE(body.isSleeping());
    body.setPosition(Vec3(5, 3, 0));
    // One step is enough: the position write itself has to wake the body, as no force or contact
    // does so here.
    steps(1);
    EXPECT_FALSE(body.isSleeping());
    EXPECT_NEAR(5.0f, o->transform().position().x, 1e-5f);
    EXPECT_LT(o->transform().position().y, 3.0f) << "awake and falling from its new place";
}

// ---- triggers ----

struct TriggerCase {
    const char* name;
    bool kinematicMover;  // a kinematic sphere moved by its transform; else a dynamic ball
    bool solidTarget;     // the mover is the trigger and the static box is solid
};

class TriggerEnter : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEnter, ReportsOneEnterPerOverlapStartToBothSides) {
    const TriggerCase& c = GetParam();
    // Exactly one of the two colliders is a trigger: the box here, or the mover's sphere when the
    // target is solid.
    GameObject* zone = box("Zone", Vec3(0, 0, 0), Vec3(1, 2, 1), !c.solidTarget);
    ContactLog& zoneLog = logOn(zone);
    GameObject* mover = ball("Mover", Vec3(-4, 0, 0), 0.25f, false);
    ContactLog& moverLog = logOn(mover);
    if (c.solidTarget) mover->getComponent<SphereCollider>()->setTrigger(true);
    Rigidbody& body = bodyOf(mover);

    // Through the zone to x = 4, then back to x = -4: two overlap starts.
    auto travel = [&](float speed) {
        // Both branches cover 8 m in 40 steps at speed 10, which is 0.2 m a step. The overlap with
        // the zone is 1.5 m long (its width of 1 plus the sphere's diameter of 0.5), so no mover
        // can jump across it between two steps.
        if (c.kinematicMover) {
            body.setKinematic(true);
            for (int i = 0; i < 40; ++i) {
                mover->transform().translate(Vec3(speed * kStep, 0, 0), Space::World);
                steps(1);
            }
        } else {
            body.setVelocity(Vec3(speed, 0, 0));
            steps(40);
        }
    };
    travel(10);
    EXPECT_EQ(std::vector<std::string>{"Mover"}, zoneLog.triggers);
    EXPECT_EQ(std::vector<std::string>{"Zone"}, moverLog.triggers);
    travel(-10);
    EXPECT_EQ((std::vector<std::string>{"Mover", "Mover"}), zoneLog.triggers);
    EXPECT_EQ((std::vector<std::string>{"Zone", "Zone"}), moverLog.triggers);
    // One of the two colliders is solid in each case, yet a pair with a trigger must not be told
    // as a collision as well.
    EXPECT_TRUE(zoneLog.collisions.empty());
    EXPECT_TRUE(moverLog.collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerEnter,
                         ::testing::Values(TriggerCase{"KinematicThroughStaticTrigger", true, false},
                                           TriggerCase{"DynamicThroughStaticTrigger", false, false},
                                           TriggerCase{"KinematicTriggerThroughStaticBox", true, true},
                                           TriggerCase{"DynamicTriggerThroughStaticBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABallRestingInATriggerEntersOnceAndAgainAfterItsColliderComesBack) {
    ground();
    GameObject* zone = box("Zone", Vec3(0, 1, 0), Vec3(3, 2, 3), true);
    ContactLog& zoneLog = logOn(zone);
    GameObject* b = ball("Ball", Vec3(0, 3, 0));
    // The ball falls into the zone, which reaches from y = 0 to 2, and comes to rest inside it at
    // y = 0.5. Staying there must not enter it again.
    steps(150);
    EXPECT_EQ(std::vector<std::string>{"Ball"}, zoneLog.triggers);

    // Off and on within one frame: the overlap starts again.
    b->getComponent<SphereCollider>()->setEnabled(false);
    b->getComponent<SphereCollider>()->setEnabled(true);
    steps(2);
    EXPECT_EQ((std::vector<std::string>{"Ball", "Ball"}), zoneLog.triggers);
}

TEST_F(PhysicsTest, StaticCollidersTouchingAStaticTriggerRaiseNothing) {
    GameObject* zone = box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    ContactLog& zoneLog = logOn(zone);
    // Overlaps the zone from the start, between x = -0.5 and 1. With no body on either side the
    // pair is not reported.
    GameObject* wall = box("Wall", Vec3(0.5f, 0, 0), Vec3(2, 2, 2));
    ContactLog& wallLog = logOn(wall);
    steps(10);
    EXPECT_TRUE(zoneLog.triggers.empty());
    EXPECT_TRUE(wallLog.triggers.empty());
}

// ---- collisions ----

struct CollisionCase {
    const char* name;
    bool targetHasBody;
    // Read only when targetHasBody is true.
    bool targetKinematic;
    bool moverKinematic;
    int expectedEnters;  // on each side
};

class CollisionEnter : public PhysicsTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionEnter, FirstTouchIsToldToBothSidesOnce) {
    const CollisionCase& c = GetParam();
    // The top face is at y = 0, so the ball, starting at y = 2 with radius 0.5, has 1.5 m to go.
    GameObject* target = box("Target", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    if (c.targetHasBody) {
        auto* body = target->addComponent<Rigidbody>();
        body->setKinematic(c.targetKinematic);
        body->setUseGravity(false);
    }
    ContactLog& targetLog = logOn(target);
    GameObject* mover = ball("Ball", Vec3(0, 2, 0));
    ContactLog& moverLog = logOn(mover);
    if (c.moverKinematic) {
        bodyOf(mover).setKinematic(true);
        // Sixty moves of 0.05 carry the ball from y = 2 to -1, right into the box, so an expected
        // count of 0 does not come from a missed overlap.
        for (int i = 0; i < 60; ++i) {
            mover->transform().translate(Vec3(0, -0.05f, 0), Space::World);
            steps(1);
        }
    } else {
        steps(100);
    }
    EXPECT_EQ(c.expectedEnters, static_cast<int>(targetLog.collisions.size()));
    EXPECT_EQ(c.expectedEnters, static_cast<int>(moverLog.collisions.size()));
    EXPECT_TRUE(targetLog.triggers.empty());
    // With no collisions the lists are empty and must not be indexed below.
    if (c.expectedEnters == 0) return;
    EXPECT_EQ("Ball", targetLog.collisions[0]);
    EXPECT_EQ("Target", moverLog.collisions[0]);
}

// A collision needs a dynamic body on at least one side: the falling ball reports against a static
// or kinematic box, a kinematic ball against neither.
INSTANTIATE_TEST_SUITE_P(
    Physics, CollisionEnter,
    ::testing::Values(CollisionCase{"BallOnStaticBox", false, false, false, 1},
                      CollisionCase{"BallOnKinematicBox", true, true, false, 1},
                      CollisionCase{"KinematicBallIntoStaticBox", false, false, true, 0},
                      CollisionCase{"KinematicBallIntoKinematicBox", true, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollisionCarriesTheOtherSideTheImpactSpeedAndOutwardNormals) {
    GameObject* g = ground();
    ContactLog& groundLog = logOn(g);
    // Its lower edge starts 5 m above the ground. The fall takes about 1 s, so 100 steps also
    // cover the bounce and settling, which must not add a second collision.
    GameObject* b = ball("Ball", Vec3(0, 5.5f, 0));
    ContactLog& ballLog = logOn(b);
    steps(100);
    ASSERT_EQ(1u, ballLog.last.size());
    ASSERT_EQ(1u, groundLog.last.size());
    const Collision& onBall = ballLog.last[0];
    const Collision& onGround = groundLog.last[0];
    EXPECT_EQ(g, onBall.gameObject);
    EXPECT_EQ(g->getComponent<Collider>(), onBall.collider);
    // The ground is a static collider without a Rigidbody, so the ball is told of no body on the
    // other side.
    EXPECT_EQ(nullptr, onBall.rigidbody);
    EXPECT_EQ(b, onGround.gameObject);
    EXPECT_EQ(&bodyOf(b), onGround.rigidbody);
    // Dropped 5 m: about 9.9 m/s at impact, not the speed left after the bounce.
    const float impact = std::sqrt(2 * kG * 5);
    // sqrt(2 * 9.81 * 5) is 9.9 m/s. The tolerance of 0.5 leaves room for the steps, which do not
    // hit the moment of contact exactly.
    EXPECT_NEAR(impact, glm::length(onBall.relativeVelocity), 0.5f);
    // The relative velocity is the other side's minus the receiver's: 0 - (-9.9) = +9.9 for the
    // ball and the opposite for the ground.
    EXPECT_GT(onBall.relativeVelocity.y, 0.0f) << "the ground rises towards the falling ball";
    expectNear(-onBall.relativeVelocity, onGround.relativeVelocity, 1e-5f);
    ASSERT_FALSE(onBall.contacts.empty());
    ASSERT_EQ(onBall.contacts.size(), onGround.contacts.size());
    // Each side gets the normal that points from the other object towards itself: up for the ball,
    // down for the ground.
    expectNear(Vec3(0, 1, 0), onBall.contacts[0].normal, 1e-3f);
    expectNear(Vec3(0, -1, 0), onGround.contacts[0].normal, 1e-3f);
    EXPECT_NEAR(0.0f, onBall.contacts[0].point.y, 0.05f);
}

TEST_F(PhysicsTest, ContactsReachTheColliderObjectAndTheBodyObjectAboveItOnce) {
    ground();
    GameObject* root = scene->createObject("Figure");
    root->transform().setPosition(Vec3(0, 3, 0));
    root->addComponent<Rigidbody>();
    ContactLog& rootLog = logOn(root);
    GameObject* foot = scene->createObject("Foot", &root->transform());
    foot->transform().setLocalPosition(Vec3(0, -1, 0));
    // Half its height is 0.3 and it hangs 1 below the root, so resting on y = 0 puts the foot at
    // 0.3 and the root at 1.3.
    foot->addComponent<BoxCollider>()->setSize(Vec3(1, 0.6f, 1));
    ContactLog& footLog = logOn(foot);
    GameObject* head = scene->createObject("Head", &root->transform());
    head->transform().setLocalPosition(Vec3(0, 1, 0));
    head->addComponent<SphereCollider>()->setRadius(0.3f);

    // Neither Foot nor Head has a body of its own, so their colliders join the one on the root.
    // That is why both the foot's log and the root's are told of the ground.
    EXPECT_EQ(&bodyOf(root), foot->getComponent<Collider>()->attachedRigidbody());
    steps(80);
    EXPECT_EQ(std::vector<std::string>{"Ground"}, footLog.collisions);
    EXPECT_EQ(std::vector<std::string>{"Ground"}, rootLog.collisions) << "the body's object hears it once";
    // The compound rests on the foot: the figure's root stands about 1.3 m above the ground.
    EXPECT_NEAR(1.3f, root->transform().position().y, 0.05f);
    EXPECT_NEAR(0.3f, foot->transform().position().y, 0.05f);
}

TEST_F(PhysicsTest, ChangingTheRadiusAtRunTimeRebuildsTheShape) {
    ground();
    GameObject* b = ball("Ball", Vec3(0, 0.5f, 0));
    steps(30);
    EXPECT_NEAR(0.5f, b->transform().position().y, 0.02f);
    auto* sphere = b->getComponent<SphereCollider>();
    sphere->setRadius(0.25f);
    // The bounds follow the new radius without a step in between.
    EXPECT_NEAR(0.25f, sphere->bounds().extents.x, 1e-5f);
    steps(60);
    // The halved ball has to drop from 0.5 to 0.25. It had run for only 0.6 s when it shrank, so
    // it was not yet asleep.
    EXPECT_NEAR(0.25f, b->transform().position().y, 0.02f);
}

TEST_F(PhysicsTest, ScaleAppliesToShapesAndBounds) {
    GameObject* o = box("Crate", Vec3(1, 2, 3), Vec3(1, 2, 4));
    o->transform().setLocalScale(Vec3(2, 1, 0.5f));
    const Collider::Bounds b = o->getComponent<BoxCollider>()->bounds();
    expectNear(Vec3(1, 2, 3), b.center, 1e-5f);
    // The size (1, 2, 4) times the scale (2, 1, 0.5) is (2, 2, 2), and the extents are half of
    // that. The ray below therefore meets the top at y = 2 + 1 = 3.
    expectNear(Vec3(1, 1, 1), b.extents, 1e-5f);
    const auto hit = scene->physics().raycast(Ray{Vec3(1, 10, 3), Vec3(0, -1, 0)});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(3.0f, hit->point.y, 1e-3f);
}

TEST_F(PhysicsTest, SleepingAndWakingAgainstTheGroundIsNoNewTouch) {
    ground();
    GameObject* b = ball("Ball", Vec3(0, 0.5f, 0));
    ContactLog& log = logOn(b);
    Rigidbody& body = bodyOf(b);
    steps(200);
    ASSERT_TRUE(body.isSleeping());
    ASSERT_EQ(std::vector<std::string>{"Ground"}, log.collisions);

    // On a mass of 1 this gives 3 m/s. Waking up must not make the continuing ground contact look
    // like a new one.
    body.addForce(Vec3(3, 0, 0), ForceMode::Impulse);  // rolls on, never leaving the ground
    steps(50);
    EXPECT_GT(b->transform().position().x, 1.0f);
    EXPECT_EQ(std::vector<std::string>{"Ground"}, log.collisions);

    // Lifts the ball 2 m clear of the ground, which ends the old touch, so the landing counts
    // again.
    body.setPosition(b->transform().position() + Vec3(0, 2, 0));
    steps(100);
    EXPECT_EQ((std::vector<std::string>{"Ground", "Ground"}), log.collisions) << "a real landing is a new touch";
}

TEST_F(PhysicsTest, ASleeperWokenByAHitMovesAndKeepsItsOldTouches) {
    ground();
    GameObject* resting = ball("Resting", Vec3(0, 0.5f, 0));
    ContactLog& restingLog = logOn(resting);
    steps(200);
    ASSERT_TRUE(bodyOf(resting).isSleeping());
    GameObject* striker = ball("Striker", Vec3(-3, 0.5f, 0));
    // The gap between the two surfaces is 2 m, which 8 m/s covers in about 13 steps, so the 40
    // steps below include the hit and some rolling afterwards.
    bodyOf(striker).setVelocity(Vec3(8, 0, 0));
    steps(40);
    EXPECT_GT(resting->transform().position().x, 0.5f) << "woken by the hit and written back";
    // A single "Ground" shows that waking did not report the old contact again, while the hit by
    // the striker is new.
    EXPECT_EQ((std::vector<std::string>{"Ground", "Striker"}), restingLog.collisions);
}

// A sleeper's touches are set aside while it sleeps; once it wakes they count as going on only
// while it still touches: lifted off and landing again is a new touch.
TEST_F(PhysicsTest, ASleeperLiftedOffTheGroundLandsAsANewTouch) {
    ground();
    GameObject* b = ball("Ball", Vec3(0, 0.5f, 0));
    ContactLog& log = logOn(b);
    steps(200);
    ASSERT_TRUE(bodyOf(b).isSleeping());
    // Wakes the ball by a position write alone, 1 m up, so that the touch kept from its sleep no
    // longer holds when it starts to fall.
    bodyOf(b).setPosition(Vec3(0, 1.5f, 0));
    steps(100);
    EXPECT_EQ((std::vector<std::string>{"Ground", "Ground"}), log.collisions);
}

struct SlowRollCase {
    const char* name;
    float radius;
    float speed;
};

class SlowRoll : public PhysicsTest, public ::testing::WithParamInterface<SlowRollCase> {};

// A ball rolls slowly along the ground into a wall and stops against it at about zero distance:
// the wall is touched once, when the ball first reaches it, and the ground never anew.
TEST_P(SlowRoll, ABallRollingIntoAWallTouchesItOnceAtFirstTouch) {
    const SlowRollCase& c = GetParam();
    GameObject* g = ground();
    ContactLog& groundLog = logOn(g);
    constexpr float kFace = 2;  // the wall's face towards the ball
    // The wall is 0.2 thick and centred 0.1 behind kFace, which puts its near face exactly at x =
    // 2.
    GameObject* wall = box("Wall", Vec3(kFace + 0.1f, 1, 0), Vec3(0.2f, 2, 4));
    ContactLog& wallLog = logOn(wall);
    GameObject* b = ball("Ball", Vec3(0, c.radius, 0), c.radius);
    ContactLog& ballLog = logOn(b);
    Rigidbody& body = bodyOf(b);
    body.angularDrag = 0;
    body.setVelocity(Vec3(c.speed, 0, 0));
    // Rolling towards +x turns the ball about -z at speed / radius: 0.8 / 0.11 is about 7.3 rad/s.
    // The point on the ground then stands still, so friction has nothing to slow down at the
    // start.
    body.setAngularVelocity(Vec3(0, 0, -c.speed / c.radius));  // rolling, not sliding

    int firstNear = -1;  // the step after which the gap to the wall was first under 5 mm
    int entered = -1;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        // Distance from the ball's leading edge to the wall's face; it turns negative when the
        // ball presses slightly into the wall.
        const float gap = kFace - (b->transform().position().x + c.radius);
        if (firstNear < 0 && gap < 0.005f) firstNear = i;
        // Remembers the first step at which the wall had heard of the ball, to be compared with
        // firstNear. The limits below allow one step either way, as the gap is sampled just once a
        // step.
        if (entered < 0 && !wallLog.collisions.empty()) entered = i;
    }
    ASSERT_GE(firstNear, 0) << "the ball reached the wall";
    EXPECT_EQ(std::vector<std::string>{"Ball"}, wallLog.collisions);
    EXPECT_EQ((std::vector<std::string>{"Ground", "Wall"}), ballLog.collisions);
    EXPECT_EQ(std::vector<std::string>{"Ball"}, groundLog.collisions) << "rolling is one touch of the ground";
    EXPECT_GE(entered, firstNear - 1) << "not before it got there";
    EXPECT_LE(entered, firstNear + 1) << "at first touch, not later";
    EXPECT_LT(b->transform().position().x + c.radius, kFace + 0.01f) << "stopped by the wall";
    EXPECT_NEAR(0.0f, body.velocity().x, 0.1f);
    ASSERT_EQ(1u, ballLog.last.size() - 1);
    // Entry 0 is the ground, touched first, and entry 1 is the wall. The size check above makes
    // sure that both are there.
    const Collision& onBall = ballLog.last[1];
    ASSERT_FALSE(onBall.contacts.empty()) << "a first touch carries its contact points";
    expectNear(Vec3(-1, 0, 0), onBall.contacts[0].normal, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SlowRoll,
                         ::testing::Values(SlowRollCase{"Football", 0.11f, 0.8f}, SlowRollCase{"BigBall", 0.5f, 0.8f},
                                           SlowRollCase{"Crawling", 0.11f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- continuous collision ----

struct TunnelCase {
    const char* name;
    bool continuous;
    bool stopped;
};

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBall, SmallFastSphereAndThinWall) {
    GameObject* wall = box("Wall", Vec3(0, 0, 3), Vec3(4, 4, 0.05f));
    ContactLog& wallLog = logOn(wall);
    GameObject* b = ball("Ball", Vec3(0, 0, 0), 0.11f, false);
    Rigidbody& body = bodyOf(b);
    body.setContinuousCollision(GetParam().continuous);
    // 60 m/s is 1.2 m a step, so without continuous collision the ball stands at z = 2.4 and then
    // 3.6. Its radius of 0.11 reaches the wall, between 2.975 and 3.025, from neither place, and
    // no overlap is ever seen.
    body.setVelocity(Vec3(0, 0, 60));
    steps(30);
    if (GetParam().stopped) {
        EXPECT_LT(b->transform().position().z, 3.0f);
        EXPECT_EQ(std::vector<std::string>{"Ball"}, wallLog.collisions);
    } else {
        EXPECT_GT(b->transform().position().z, 3.0f) << "the wall is thin enough to be skipped without it";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, FastBall,
                         ::testing::Values(TunnelCase{"Continuous", true, true}, TunnelCase{"Discrete", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ray casts ----

struct RayScene {
    GameObject* near = nullptr;     // solid, z = 5
    GameObject* zone = nullptr;     // trigger, z = 10
    GameObject* hidden = nullptr;   // inactive, z = 15
    GameObject* layered = nullptr;  // layer 8, z = 20
    GameObject* ignored = nullptr;  // IgnoreRaycast layer, z = 25
    GameObject* mover = nullptr;    // body whose collider sits on a child, z = 30
};

class Raycasts : public PhysicsTest {
protected:
    RayScene s;
    void SetUp() override {
        // The base has to run first: it loads the scene that box creates objects in.
        PhysicsTest::SetUp();
        s.near = box("Near", Vec3(0, 0, 5), Vec3(2, 2, 1));
        s.zone = box("Zone", Vec3(0, 0, 10), Vec3(2, 2, 1), true);
        s.hidden = box("Hidden", Vec3(0, 0, 15), Vec3(2, 2, 1));
        s.hidden->setActive(false);
        s.layered = box("Layered", Vec3(0, 0, 20), Vec3(2, 2, 1));
        // Set after the collider exists, so ray casts have to honour a layer changed later.
        s.layered->layer = 8;
        s.ignored = box("Ignored", Vec3(0, 0, 25), Vec3(2, 2, 1));
        s.ignored->layer = Layers::IgnoreRaycast;
        s.mover = scene->createObject("Mover");
        s.mover->transform().setPosition(Vec3(0, 0, 30));
        s.mover->addComponent<Rigidbody>()->setKinematic(true);
        // Sits at its parent's position and carries the collider, while the Rigidbody is on the
        // mover above it. Hits therefore name "Part" as the collider's object and the mover as the
        // body.
        GameObject* part = scene->createObject("Part", &s.mover->transform());
        part->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 1));
    }
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        // Keeps the order of the hits, so comparing names also checks how they are sorted.
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }
};

TEST_F(Raycasts, ClosestHitBeforeAnyStep) {
    // No step has run yet: colliders must be found by ray casts as soon as they are created. The
    // near box is 1 deep and centred at z = 5, so its face is at 4.5.
    const auto hit = scene->physics().raycast(Ray{Vec3(0, 0, 0), Vec3(0, 0, 1)});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.near, &hit->collider->gameObject());
    EXPECT_NEAR(4.5f, hit->distance, 1e-3f);
    expectNear(Vec3(0, 0, 4.5f), hit->point, 1e-3f);
    expectNear(Vec3(0, 0, -1), hit->normal, 1e-3f);
    EXPECT_EQ(nullptr, hit->rigidbody());
    // Without a body the hit's transform is the collider's own; with one it is the body's.
    EXPECT_EQ(&s.near->transform(), &hit->transform());
}

struct MaskCase {
    const char* name;
    uint32_t mask;
    float maxDistance;
    std::vector<std::string> expected;
};

class RaycastMasks : public Raycasts, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMasks, AllHitsSortedTriggersIncludedInactiveAndMaskedLeftOut) {
    steps(1);
    const MaskCase& c = GetParam();
    // Cast from behind so Bullet's tree order is unlikely to match the distance order.
    const Ray ray{Vec3(0, 0, 40), Vec3(0, 0, -1)};
    std::vector<std::string> expected = c.expected;
    // From z = 40 looking back, the front faces are 9.5 (Part), 14.5 (Ignored), 19.5 (Layered),
    // 29.5 (Zone) and 34.5 (Near) away.
    const auto hits = scene->physics().raycastAll(ray, c.maxDistance, c.mask);
    EXPECT_EQ(expected, names(hits));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    const auto closest = scene->physics().raycast(ray, c.maxDistance, c.mask);
    // The single cast must agree with the full one: it reports a hit exactly when the list is not
    // empty, and then the first entry.
    ASSERT_EQ(!expected.empty(), closest.has_value());
    if (closest) {
        EXPECT_EQ(expected.front(), closest->collider->gameObject().name);
    }
}

// Bit n of a mask admits layer n, so 1u << 8 leaves just the box on layer 8. Hidden is in no list,
// not even with every layer admitted, because it is inactive. A limit of 15 still reaches the face
// at 14.5 but not the one at 19.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastMasks,
    ::testing::Values(
        MaskCase{"Default", Layers::DefaultRaycastMask, kInfinity, {"Part", "Layered", "Zone", "Near"}},
        MaskCase{"Everything", Layers::AllMask, kInfinity, {"Part", "Ignored", "Layered", "Zone", "Near"}},
        MaskCase{"WithoutLayer8", Layers::DefaultRaycastMask & ~(1u << 8), kInfinity, {"Part", "Zone", "Near"}},
        MaskCase{"OnlyLayer8", 1u << 8, kInfinity, {"Layered"}},
        MaskCase{"Short", Layers::AllMask, 15, {"Part", "Ignored"}},
        MaskCase{"Nothing", 0, kInfinity, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, HitsOnABodysChildColliderReportTheBody) {
    const auto hit = scene->physics().raycast(Ray{Vec3(0, 0, 40), Vec3(0, 0, -1)});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ("Part", hit->collider->gameObject().name);
    EXPECT_EQ(s.mover->getComponent<Rigidbody>(), hit->rigidbody());
    EXPECT_EQ(&s.mover->transform(), &hit->transform());
}

TEST_F(Raycasts, ARayIgnoringABodyPassesThroughEveryColliderOfItOnly) {
    // The mover's body carries a trigger on its own object besides the solid part below it.
    s.mover->addComponent<SphereCollider>()->setTrigger(true);
    Rigidbody* body = s.mover->getComponent<Rigidbody>();
    const Ray ray{Vec3(0, 0, 40), Vec3(0, 0, -1)};
    // Both the trigger on the mover and the box on its child belong to the ignored body, so the
    // next thing behind them is hit.
    const auto through = scene->physics().raycast(ray, kInfinity, Layers::DefaultRaycastMask, body);
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(s.layered, &through->collider->gameObject());
    // Near has no Rigidbody, so getComponent returns null and the cast ignores nothing.
    const auto blocked = scene->physics().raycast(ray, kInfinity, Layers::DefaultRaycastMask, s.near->getComponent<Rigidbody>());
    ASSERT_TRUE(blocked.has_value());
    EXPECT_EQ(body, blocked->rigidbody()) << "ignoring no body (a static collider has none) changes nothing";
}

TEST_F(Raycasts, ReactivatedDisabledAndDestroyedCollidersFollowTheirObjects) {
    const Ray ray{Vec3(0, 0, 12), Vec3(0, 0, 1)};  // Hidden is the first thing ahead
    s.hidden->setActive(true);
    // No step runs between the changes and the casts in this test, so each change has to reach the
    // physics world at once.
    auto hit = scene->physics().raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.hidden, &hit->collider->gameObject());

    s.hidden->getComponent<BoxCollider>()->setEnabled(false);
    hit = scene->physics().raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.layered, &hit->collider->gameObject());

    scene->destroy(s.layered);
    hit = scene->physics().raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ("Part", hit->collider->gameObject().name) << "a destroyed object is gone from ray casts at once";
}

TEST_F(Raycasts, PhysicsQueriesUseTheCurrentScene) {
    // The limit of 11 takes in the faces at 4.5 and 9.5 and ends before the layered box at 19.5.
    const auto hits = Physics::raycastAll(Ray{Vec3(0, 0, 0), Vec3(0, 0, 1)}, 11);
    EXPECT_EQ((std::vector<std::string>{"Near", "Zone"}), names(hits));
}

// ---- handlers that change the world ----

TEST_F(PhysicsTest, DestroyingTheBallInsideItsOwnHandlerStopsEveryFurtherEvent) {
    ground();
    GameObject* b = ball("Ball", Vec3(0, 2, 0));
    // The ball is freed at the end of the frame: count outside it.
    int firstCalls = 0;
    int secondCalls = 0;
    logOn(b).react = [&](ContactLog& self, const std::string&) {
        ++firstCalls;
        scene->destroy(&self.gameObject());
    };
    // This second log on the same ball would be told next, had the first one's handler not
    // destroyed the ball.
    logOn(b).react = [&](ContactLog&, const std::string&) { ++secondCalls; };
    ContactLog& groundLog = logOn(scene->find("Ground"));
    steps(100);
    EXPECT_EQ(1, firstCalls);
    EXPECT_EQ(0, secondCalls) << "the ball was destroyed before its second behaviour was called";
    // The ground may be told before the ball's handler runs or not at all, so both 0 and 1 are
    // accepted.
    EXPECT_LE(groundLog.collisions.size(), 1u);
    EXPECT_EQ(nullptr, scene->find("Ball"));
}

TEST_F(PhysicsTest, AHandlerDisablingTheOtherSideSilencesIt) {
    // A ball enters two triggers in the same step; the first trigger's handler deactivates
    // the second trigger and disables the ball's logger.
    GameObject* left = box("Left", Vec3(-0.3f, 0, 0), Vec3(0.4f, 2, 2), true);
    GameObject* right = box("Right", Vec3(0.3f, 0, 0), Vec3(0.4f, 2, 2), true);
    ContactLog& leftLog = logOn(left);
    ContactLog& rightLog = logOn(right);
    GameObject* b = ball("Ball", Vec3(0, 3, 0), 0.5f, false);
    ContactLog& ballLog = logOn(b);
    // Which trigger is told first is left open: the handler sits on both and switches off
    // whichever one did not call it.
    auto silence = [&](ContactLog& self, const std::string&) {
        (&self == &leftLog ? right : left)->setActive(false);
        ballLog.setEnabled(false);
    };
    leftLog.react = silence;
    rightLog.react = silence;
    bodyOf(b).setKinematic(true);
    b->transform().setPosition(Vec3(0, 0, 0));
    steps(3);
    // Exactly one of the two may have heard the ball: the second enter was already due in that
    // step, but its receiver is inactive by then.
    EXPECT_EQ(1u, leftLog.triggers.size() + rightLog.triggers.size());
    EXPECT_LE(ballLog.triggers.size(), 1u);
    // The deactivated trigger comes back around the ball: a new overlap starts.
    (leftLog.triggers.empty() ? left : right)->setActive(true);
    steps(2);
    // The trigger that came back now has its one enter. Its handler switches the other one off,
    // which therefore stays at the one it had.
    EXPECT_EQ(1u, leftLog.triggers.size());
    EXPECT_EQ(1u, rightLog.triggers.size());
}

TEST_F(PhysicsTest, DestroyingEverythingFromHandlersAcrossManyBallsIsSafe) {
    GameObject* g = ground();
    ContactLog& groundLog = logOn(g);
    groundLog.react = [this](ContactLog&, const std::string& other) {
        // Destroys the ball while the physics step is still handing out contacts. The lookup
        // returns null for a ball that is already destroyed, so none is destroyed twice.
        if (GameObject* o = scene->find(other)) scene->destroy(o);
    };
    std::vector<Ref<GameObject>> balls;
    // Neighbours are 1.5 apart and 1 wide, so the balls do not touch each other, and x runs from
    // -15 to 13.5, above the ground. Each starts 0.3 higher than the one before, which spreads the
    // landings over many steps; the highest falls 6.2 m, about 1.1 s of the 3 s simulated.
    for (int i = 0; i < 20; ++i) balls.emplace_back(ball("Ball" + std::to_string(i), Vec3(i * 1.5f - 15, 1 + 0.3f * i, 0)));
    steps(150);
    EXPECT_EQ(20u, groundLog.collisions.size());
    for (const auto& r : balls) EXPECT_FALSE(r) << "every ball was destroyed and freed";
    EXPECT_EQ(0, scene->physics().bodyCount());
}

TEST_F(PhysicsTest, ABodyDestroyedWithItsCollidersLeavingStaticColliders) {
    ground();
    GameObject* crate = box("Crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
    auto* body = crate->addComponent<Rigidbody>();
    // The count covers objects with a Rigidbody; the ground is static and not included.
    EXPECT_EQ(1, scene->physics().bodyCount());
    steps(5);
    EXPECT_LT(crate->transform().position().y, 3.0f);
    scene->destroy(body);
    // Runs the frame that carries out the deferred destruction. The height is read after it, since
    // the crate may still move until the body is gone.
    steps(1);
    const float y = crate->transform().position().y;
    steps(20);
    EXPECT_EQ(0, scene->physics().bodyCount());
    EXPECT_NEAR(y, crate->transform().position().y, 1e-6f) << "its collider stays as a static one";
    const auto hit = scene->physics().raycast(Ray{Vec3(0, 10, 0), Vec3(0, -1, 0)});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(crate, &hit->collider->gameObject());
    EXPECT_EQ(nullptr, hit->rigidbody());
}

}  // namespace

// ---- sleep delay ----

// How many steps a body resting on the ground stays awake, at most `limit`.
int stepsAwake(PhysicsTest& t, Rigidbody& body, int limit) {
    for (int i = 0; i < limit; ++i) {
        // Asked before stepping, so a body already asleep gives 0. A result equal to limit does
        // not tell whether it fell asleep in the last step, so callers check isSleeping
        // afterwards. The steps advance the whole scene, not just this body.
        if (body.isSleeping()) return i;
        t.steps(1);
    }
    return limit;
}

TEST_F(PhysicsTest, AShortSleepDelayPutsARestingBodyToSleepSooner) {
    ground();
    GameObject* slow = box("Default", Vec3(-2, 0.25f, 0), Vec3(0.5f));
    slow->addComponent<Rigidbody>();
    GameObject* quick = box("Quick", Vec3(2, 0.25f, 0), Vec3(0.5f));
    quick->addComponent<Rigidbody>()->setSleepDelay(0.3f);
    // 0.3 s are 15 steps; the limit of 25 leaves ten for settling. Both boxes start with their
    // lower faces on the ground, so there is no fall to wait for.
    const int quickSteps = stepsAwake(*this, bodyOf(quick), 200);
    EXPECT_LE(quickSteps, 25) << "0.3 s at rest, and a few steps to settle";
    EXPECT_FALSE(bodyOf(slow).isSleeping()) << "the default waits two seconds";
    // The slow box was already resting while the quick one was being timed, so those steps are
    // added. Two seconds are 100 steps, and the total has to exceed that.
    EXPECT_GT(stepsAwake(*this, bodyOf(slow), 200) + quickSteps, 100);
    EXPECT_TRUE(bodyOf(slow).isSleeping());
}

// A figure's root body that does not move (no collider, no gravity) writes nothing back, so the
// limb resting below it is not taken for teleported every step and can fall asleep.
TEST_F(PhysicsTest, ABodyUnderAStillDynamicParentFallsAsleep) {
    ground();
    GameObject* root = scene->createObject("Root");
    root->transform().setPosition(Vec3(0, 1, 0));
    root->addComponent<Rigidbody>()->setUseGravity(false);
    GameObject* limb = scene->createObject("Limb", &root->transform());
    // A world position, so the limb rests on the ground at half its height although its parent is
    // at y = 1.
    limb->transform().setPosition(Vec3(0, 0.25f, 0));
    limb->addComponent<BoxCollider>()->setSize(Vec3(0.5f));
    limb->addComponent<Rigidbody>()->setSleepDelay(0.3f);
    // 0.6 s: twice the limb's delay, but far short of the root's default.
    steps(30);
    EXPECT_TRUE(bodyOf(limb).isSleeping());
    EXPECT_FALSE(bodyOf(root).isSleeping()) << "the root itself still waits its two seconds";
    expectNear(Vec3(0, 1, 0), root->transform().position(), 1e-6f);
}

// A kinematic body that stands still is left alone by Bullet, so a ball resting on it falls
// asleep like one resting on the ground; moved again, it carries the ball with it.
TEST_F(PhysicsTest, AStillKinematicPlatformLetsWhatRestsOnItSleep) {
    GameObject* platform = box("Platform", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    platform->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* b = ball("Ball", Vec3(0, 0.5f, 0));
    steps(200);
    EXPECT_TRUE(bodyOf(b).isSleeping());
    for (int i = 1; i <= 25; ++i) {
        // Computed from i and not added up, so no rounding gathers. The platform rises 0.02 a
        // step, 1 m/s, and ends 0.5 higher, which takes the ball from 0.5 to 1.0.
        platform->transform().setPosition(Vec3(0, -0.5f + 0.02f * i, 0));
        steps(1);
    }
    EXPECT_FALSE(bodyOf(b).isSleeping());
    EXPECT_NEAR(1.0f, b->transform().position().y, 0.05f) << "lifted half a metre with the platform";
}
