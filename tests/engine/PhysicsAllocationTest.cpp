// A physics step allocates nothing once the scene has seen its busiest step: not when contacts
// begin and end, not when triggers are entered, not when limbs write their poses back. Every
// allocation of this test program goes through the counting operator new of
// AllocationCounter.cpp, and Bullet's through its own allocator hook.
#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/Joints.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class Bounce : public Behaviour {
public:
    int touches = 0, triggers = 0;
    void onCollisionEnter(const Collision& c) override { touches += static_cast<int>(c.contacts.size() > 0); }
    void onTriggerEnter(Collider&) override { ++triggers; }
    // Sent up again each time it comes down: a new ground contact every second or so.
    void fixedUpdate() override {
        Rigidbody* body = getComponent<Rigidbody>();
        if (body->position().y < 0.35f && body->velocity().y <= 0.1f) body->setVelocity(Vec3(0, 5, 0));
    }
};

struct StepCount {
    long allocations = 0;
    int touches = 0, triggers = 0;
};

// Balls bouncing through a trigger onto the ground, and a swinging chain of jointed limbs.
StepCount countSteps(int warmUp, int counted) {
    Settings::openInMemory();
    Engine eng;
    Scene& s = eng.loadEmptyScene("Alloc");
    GameObject* ground = s.createObject("Ground");
    ground->transform().setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(Vec3(40, 1, 40));
    GameObject* zone = s.createObject("Zone");
    zone->transform().setPosition(Vec3(0, 1, 0));
    auto* zoneBox = zone->addComponent<BoxCollider>();
    zoneBox->setSize(Vec3(20, 0.5f, 20));
    zoneBox->setTrigger(true);
    std::vector<Bounce*> balls;
    for (int i = 0; i < 12; ++i) {
        GameObject* b = s.createObject("Ball");
        b->transform().setPosition(Vec3(i * 1.0f - 6, 0.3f + 0.13f * i, 0));
        b->addComponent<SphereCollider>()->setRadius(0.3f);
        b->addComponent<Rigidbody>();
        balls.push_back(b->addComponent<Bounce>());
    }
    GameObject* holder = s.createObject("Holder");
    holder->transform().setPosition(Vec3(0, 4, 5));
    holder->addComponent<Rigidbody>()->setKinematic(true);
    Transform* parent = &holder->transform();
    Rigidbody* above = holder->getComponent<Rigidbody>();
    for (int i = 0; i < 4; ++i) {
        GameObject* limb = s.createObject("Limb", parent);
        limb->transform().setPosition(Vec3(0.3f * i, 4, 5));
        limb->addComponent<CapsuleCollider>()->set(0.05f, 0.3f, 0, Vec3(0.15f, 0, 0));
        auto* body = limb->addComponent<Rigidbody>();
        auto* joint = limb->addComponent<ConeTwistJoint>();
        joint->connectedBody = above;
        above = body;
        parent = &limb->transform();
    }
    PhysicsWorld& world = s.physics();
    const auto step = [&] {
        for (Bounce* b : balls) b->fixedUpdate();
        world.step(kStep);
    };
    for (int i = 0; i < warmUp; ++i) step();
    for (Bounce* b : balls) b->touches = b->triggers = 0;

    alloc::start();
    for (int i = 0; i < counted; ++i) step();
    StepCount out;
    out.allocations = alloc::stop();
    for (const Bounce* b : balls) {
        out.touches += b->touches;
        out.triggers += b->triggers;
    }
    return out;
}

TEST(PhysicsAllocations, StepsWithContactsBeginningAndEndingAllocateNothing) {
    const alloc::BulletHook hook;
    const StepCount c = countSteps(600, 300);
    ASSERT_GT(c.touches, 12) << "contacts began during the counted steps";
    ASSERT_GT(c.triggers, 12) << "triggers were entered during the counted steps";
    EXPECT_EQ(0, c.allocations);
}

}  // namespace
