// What the engine layer costs on top of Bullet, and what scene objects cost to make and free.
//
// LimpRigsAgainstBareBullet: ten limp humanoid rigs (tests/engine/HumanoidRig.h: eleven capsule
// limbs, ten joints each) fall a metre onto the ground and settle, in the engine and in a bare
// Bullet world built from the same table, stepped in turn; it prints both and their ratio. (The
// two worlds end within a few centimetres of each other: the same work.)
//
// Step benchmarks: 300 boxes resting (asleep) on a ground and 30 balls kept bouncing, one fixed
// step of 0.02 s per iteration. EngineStep runs a whole engine frame of 0.02 s (one fixed step:
// fixedUpdate, physics with drag, sync, write-back and contact events, update, late update);
// BareBulletStep steps the same bodies in a bare Bullet world with the same bounce logic.
// The ratio of the two is the engine's overhead; EngineAgainstBareBullet measures it with both
// worlds stepped in turn in one run and prints it; PhysicsWorldStep is the physics layer's share
// of it. BareBulletStepDefaults is the bare world with
// Bullet's default of refreshing every bound every step, for reference.
//
// CreateDestroy1000: clone 1,000 small templated objects (sphere collider, rigid body, a
// behaviour), run one frame with them in the world, destroy them all, run the frame that frees
// them.
#include "../tests/engine/HumanoidRig.h"

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"

#include <benchmark/benchmark.h>
#include "engine/PhysicsCapsuleContacts.h"
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <string>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kRestingRows = 15;
constexpr int kRestingColumns = 20;
constexpr int kMovingBalls = 30;
constexpr float kBallRadius = 0.3f;
constexpr float kArenaX = 80;   // the balls bounce around here, far from the resting boxes
constexpr int kSettleSteps = 200;

Vec3 restingSpot(int i) { return {(i % kRestingColumns) * 2.5f - 25, 0.5f, (i / kRestingColumns) * 2.5f - 20}; }
Vec3 ballSpot(int i) { return {kArenaX + (i % 6) * 1.5f - 4, 0.3f + (i / 6) * 0.7f, (i / 6) * 1.5f - 3}; }

// The same rule in both worlds: a ball that has come down is sent up again, towards the middle.
bool needsKick(const Vec3& p, const Vec3& v) { return p.y < kBallRadius + 0.05f && v.y <= 0.1f; }
Vec3 kick(const Vec3& p) { return {p.x > kArenaX ? -2.0f : 2.0f, 6, p.z > 0 ? -2.0f : 2.0f}; }

class Bouncer : public Behaviour {
public:
    void fixedUpdate() override {
        Rigidbody* body = body_.get();
        if (!body) body_ = body = getComponent<Rigidbody>();
        const Vec3 p = body->position();
        if (needsKick(p, body->velocity())) body->setVelocity(kick(p));
    }

private:
    Ref<Rigidbody> body_;
};

// Returns the resting boxes' bodies.
std::vector<Rigidbody*> buildEngineScene(Scene& s) {
    std::vector<Rigidbody*> resting;
    GameObject* ground = s.createObject("Ground");
    ground->transform().setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(Vec3(400, 1, 400));
    for (int i = 0; i < kRestingRows * kRestingColumns; ++i) {
        GameObject* o = s.createObject("Crate");
        o->transform().setPosition(restingSpot(i));
        o->addComponent<BoxCollider>();
        resting.push_back(o->addComponent<Rigidbody>());
    }
    for (int i = 0; i < kMovingBalls; ++i) {
        GameObject* o = s.createObject("Ball");
        o->transform().setPosition(ballSpot(i));
        o->addComponent<SphereCollider>()->setRadius(kBallRadius);
        o->addComponent<Rigidbody>();
        o->addComponent<Bouncer>();
    }
    return resting;
}

// The step scene in `eng`, run until the resting boxes sleep; returns their bodies.
std::vector<Rigidbody*> settledEngineScene(Engine& eng) {
    Settings::openInMemory();
    const std::vector<Rigidbody*> resting = buildEngineScene(eng.loadEmptyScene("Bench"));
    eng.frames(kSettleSteps, kStep);
    return resting;
}

void EngineStep(benchmark::State& state) {
    Engine eng;
    const std::vector<Rigidbody*> resting = settledEngineScene(eng);
    int sleeping = 0;
    for (const Rigidbody* b : resting) sleeping += b->isSleeping() ? 1 : 0;
    if (sleeping < kRestingRows * kRestingColumns) state.SkipWithError("the resting boxes did not fall asleep");
    for (auto _ : state) eng.frame(kStep);
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond);

// The physics layer alone: the bounce logic, then PhysicsWorld::step, without the rest of the
// frame (the scene's behaviour passes).
void PhysicsWorldStep(benchmark::State& state) {
    Engine eng;
    settledEngineScene(eng);
    Scene& s = eng.scene();
    const std::vector<Bouncer*> bouncers = s.liveComponents<Bouncer>();
    for (auto _ : state) {
        for (Bouncer* b : bouncers) b->fixedUpdate();
        s.physics().step(kStep);
    }
}
BENCHMARK(PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

// The engine's collision set-up, in a bare world: its contact routines registered.
struct BareCollision {
    btDefaultCollisionConfiguration config;
    engine::physics::ContactRoutines routines;
    btCollisionDispatcher dispatcher{&config};
    BareCollision() { routines.registerWith(dispatcher); }
};

struct BareWorld {
    BareCollision collision;
    btCollisionDispatcher& dispatcher = collision.dispatcher;
    btDefaultCollisionConfiguration& config = collision.config;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ballShape{kBallRadius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;

    explicit BareWorld(bool refreshAllBounds) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(refreshAllBounds);
        add(groundShape, 0, Vec3(0, -0.5f, 0));
        for (int i = 0; i < kRestingRows * kRestingColumns; ++i) add(crateShape, 1, restingSpot(i));
        for (int i = 0; i < kMovingBalls; ++i) {
            btRigidBody* b = add(ballShape, 1, ballSpot(i));
            b->setCcdMotionThreshold(0.5f * kBallRadius);
            b->setCcdSweptSphereRadius(0.9f * kBallRadius);
            balls.push_back(b);
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody* add(btCollisionShape& shape, float mass, const Vec3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void step() {
        for (btRigidBody* b : balls) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            const btVector3& v = b->getLinearVelocity();
            const Vec3 p(o.x(), o.y(), o.z());
            if (needsKick(p, Vec3(v.x(), v.y(), v.z()))) {
                const Vec3 k = kick(p);
                b->setLinearVelocity(btVector3(k.x, k.y, k.z));
                b->activate(true);
            }
        }
        world.stepSimulation(kStep, 1, kStep);
    }
};

void runBare(benchmark::State& state, bool refreshAllBounds) {
    BareWorld w(refreshAllBounds);
    for (int i = 0; i < kSettleSteps; ++i) w.step();
    for (auto _ : state) w.step();
}

void BareBulletStep(benchmark::State& state) { runBare(state, false); }
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

void BareBulletStepDefaults(benchmark::State& state) { runBare(state, true); }
BENCHMARK(BareBulletStepDefaults)->Unit(benchmark::kMicrosecond);

// The engine and a bare Bullet world stepped in turn, each step timed on its own: a machine that
// speeds up or slows down under other load moves both sides alike, so their ratio holds still.
struct InTurn {
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, bare{};
    int64_t steps = 0;

    template <class Bare>
    void step(Engine& eng, Bare& world) {
        const auto t0 = Clock::now();
        eng.frame(kStep);
        const auto t1 = Clock::now();
        world.step();
        engine += t1 - t0;
        bare += Clock::now() - t1;
        ++steps;
    }
    void report(benchmark::State& state) const {
        using Micro = std::chrono::duration<double, std::micro>;
        const double n = static_cast<double>(steps);
        state.counters["engine_us"] = Micro(engine).count() / n;
        state.counters["bare_us"] = Micro(bare).count() / n;
        state.counters["ratio"] = Micro(engine) / Micro(bare);
    }
};


void EngineAgainstBareBullet(benchmark::State& state) {
    Engine eng;
    settledEngineScene(eng);
    BareWorld bare(false);
    for (int i = 0; i < kSettleSteps; ++i) bare.step();
    InTurn timing;
    for (auto _ : state) timing.step(eng, bare);
    timing.report(state);
}
BENCHMARK(EngineAgainstBareBullet)->Unit(benchmark::kMicrosecond);

// ---- ten limp humanoid rigs falling a metre onto the ground ----

constexpr int kRigs = 10;
constexpr int kFallSteps = 150;  // 3 s: the fall, the landing and the settling

Vec3 rigSpot(int i) { return {(i % 5) * 2.0f - 4, 1, (i / 5) * 2.0f}; }

// The same rigs in a bare Bullet world: the same shapes, masses, joint frames and limits, the
// same drag rule applied before each step, the same collision set-up.
struct BareRigs {
    BareCollision collision;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&collision.dispatcher, &broadphase, &solver, &collision.config};
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> limbs;

    BareRigs() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        add(groundShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (int i = 0; i < kRigs; ++i) addRig(rigSpot(i));
    }
    ~BareRigs() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody* add(btCollisionShape& shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void addRig(const Vec3& at) {
        std::vector<btRigidBody*> own;
        for (const rig::LimbSpec& spec : rig::kLimbs) {
            const float r = spec.radius;
            const float h = spec.length - 2 * r;
            if (spec.direction == 0)
                shapes.push_back(std::make_unique<btCapsuleShapeX>(r, h));
            else
                shapes.push_back(std::make_unique<btCapsuleShape>(r, h));
            const Vec3 centre = at + spec.origin + Vec3(0, spec.along, 0);
            btRigidBody* b = add(*shapes.back(), 1, btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
            own.push_back(b);
            limbs.push_back(b);
            if (spec.joint == rig::JointKind::None) continue;
            btRigidBody* parent = own[static_cast<size_t>(spec.parent)];
            joints.push_back(makeJoint(spec, *parent, *b));
            world.addConstraint(joints.back().get(), true);
        }
    }
    // The joint's frame on the limb: at its bone origin, the twist (x) or hinge (-z) axis laid on
    // the limb's axis; on the parent: the same frame seen from the parent, as the engine does.
    static std::unique_ptr<btTypedConstraint> makeJoint(const rig::LimbSpec& spec, btRigidBody& parent, btRigidBody& limb) {
        const bool hinge = spec.joint == rig::JointKind::Hinge;
        const btVector3 from = hinge ? btVector3(0, 0, -1) : btVector3(1, 0, 0);
        const btVector3 to(spec.axis.x, spec.axis.y, spec.axis.z);
        btTransform frameLimb(shortestArcQuat(from, to.normalized()), btVector3(0, -spec.along, 0));
        const btTransform frameParent = parent.getWorldTransform().inverse() * limb.getWorldTransform() * frameLimb;
        const float d = SIMD_PI / 180;
        if (hinge) {
            auto c = std::make_unique<btHingeConstraint>(parent, limb, frameParent, frameLimb);
            c->setLimit(spec.limitA * d, spec.limitB * d);
            return c;
        }
        auto c = std::make_unique<btConeTwistConstraint>(parent, limb, frameParent, frameLimb);
        c->setLimit(spec.limitA * d, spec.limitB * d, spec.limitC * d);
        return c;
    }
    void step() {
        const float linear = 1 - rig::kDrag * kStep;
        const float angular = 1 - rig::kAngularDrag * kStep;
        for (btRigidBody* b : limbs) {
            if (!b->isActive()) continue;
            b->setLinearVelocity(b->getLinearVelocity() * linear);
            b->setAngularVelocity(b->getAngularVelocity() * angular);
        }
        world.stepSimulation(kStep, 1, kStep);
    }
};

// Both worlds fall side by side, a step of each in turn, each step timed on its own.
void LimpRigsAgainstBareBullet(benchmark::State& state) {
    InTurn timing;
    for (auto _ : state) {
        Settings::openInMemory();
        Engine eng;
        Scene& s = eng.loadEmptyScene("Rigs");
        GameObject* ground = s.createObject("Ground");
        ground->transform().setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>()->setSize(Vec3(40, 1, 40));
        for (int i = 0; i < kRigs; ++i) rig::build(s, rigSpot(i), "Rig" + std::to_string(i));
        s.physics().raycast(Ray{Vec3(0, 10, 0), Vec3(0, -1, 0)});  // places the bodies and makes the joints

        BareRigs bare;
        for (int i = 0; i < kFallSteps; ++i) timing.step(eng, bare);
    }
    timing.report(state);
}
BENCHMARK(LimpRigsAgainstBareBullet)->Unit(benchmark::kMillisecond);

class Pellet : public Behaviour {
public:
    int touches = 0;
    void onCollisionEnter(const Collision&) override { ++touches; }
};

void CreateDestroy1000(benchmark::State& state) {
    Settings::openInMemory();
    Engine eng;
    Scene& s = eng.loadEmptyScene("Bench");
    const Template pellet{"Pellet", [](GameObject& root) {
                              root.addComponent<SphereCollider>()->setRadius(0.1f);
                              root.addComponent<Rigidbody>()->setMass(0.1f);
                              root.addComponent<Pellet>();
                          }};
    std::vector<GameObject*> made;
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            made.push_back(s.instantiate(pellet, Vec3((i % 40) * 0.5f, 10 + (i / 40) * 0.5f, 0), Quat(1, 0, 0, 0)));
        eng.frame(kStep);
        for (GameObject* o : made) s.destroy(o);
        made.clear();
        eng.frame(kStep);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(CreateDestroy1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
