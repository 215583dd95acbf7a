// The ragdoll template: a limp figure pushed once by its name, its push body and ForceRagdoll
// gone 2 s later, the hips given a body again so that the figure stays limp and whole.
#include "RagdollFixture.h"

#include "engine/Joints.h"
#include "obstacles/ForceRagdoll.h"

namespace {

Vec3 momentum(const std::vector<engine::Rigidbody*>& bodies) {
    Vec3 p(0);
    for (const engine::Rigidbody* b : bodies) p += b->velocity() * b->mass();
    return p;
}

TEST_F(RagdollFixture, ARagdollIsPushedByItsNameAndLosesItsPushTwoSecondsLater) {
    struct Case {
        const char* name;
        float heading;
        Vec3 push;  // the force, over one physics step
    };
    const Case cases[] = {
        {"Funny", 90, {0, 0, 2500}},
        {"Funny1", 90, {0, 0, 8000}},
        {"KeeperRagdoll", 90, {-25000, 0, 0}},  // back along its own forward (+x)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* ragdoll = engine::instantiate(scenes::keeperRagdollTemplate(), Vec3(0, 0, 0), engine::euler(0, c.heading, 0));
        ragdoll->name = c.name;  // named before its first frame, as the fever shot does
        const auto limbs = ragdoll->getComponentsInChildren<engine::Rigidbody>(true);
        ASSERT_EQ(limbs.size(), 11u);
        for (const engine::Rigidbody* b : limbs) EXPECT_FALSE(b->isKinematic());

        eng.frames(2);  // its first frame, then the step that carries the force
        const Vec3 p = momentum(limbs);
        const Vec3 expected = c.push * engine::Time::kFixedDeltaTime;
        EXPECT_NEAR(p.x, expected.x, 0.02f * glm::length(expected) + 1);
        EXPECT_NEAR(p.z, expected.z, 0.02f * glm::length(expected) + 1);

        seconds(1.9f);
        EXPECT_NE(ragdoll->getComponent<ForceRagdoll>(), nullptr);
        seconds(0.2f);
        EXPECT_EQ(ragdoll->getComponent<ForceRagdoll>(), nullptr);
        // Its hips get a body of their own again, the limbs hang from it and the figure stays
        // limp and whole: no limb parts from the hips, and it sleeps once it lies still.
        eng.frames(2);
        const auto rest = ragdoll->getComponentsInChildren<engine::Rigidbody>(true);
        EXPECT_EQ(rest.size(), 11u);
        for (const engine::Rigidbody* b : rest) EXPECT_FALSE(b->isKinematic()) << b->gameObject().name;
        const engine::Transform& hips = *ragdoll->transform().find("Hips");
        for (const engine::Joint* joint : ragdoll->getComponentsInChildren<engine::Joint>(true)) {
            EXPECT_NE(joint->connectedBody, nullptr) << joint->gameObject().name;
            EXPECT_TRUE(joint->isMade()) << joint->gameObject().name;
        }
        std::vector<float> reach;
        for (const engine::Transform* t : hips.children()) reach.push_back(glm::length(t->position() - hips.position()));
        seconds(3);
        for (const engine::Rigidbody* b : rest) EXPECT_TRUE(b->isSleeping()) << b->gameObject().name;
        for (size_t i = 0; i < reach.size(); ++i)
            EXPECT_NEAR(glm::length(hips.child(static_cast<int>(i))->position() - hips.position()), reach[i], 0.02f);
        // A ball that hits it later moves it.
        const Vec3 lying = hips.position();
        engine::GameObject* rock = scene->createObject("Rock");
        rock->transform().setPosition(lying + Vec3(-2, 0.1f, 0));
        rock->addComponent<engine::SphereCollider>()->setRadius(0.2f);
        auto* body = rock->addComponent<engine::Rigidbody>();
        body->setMass(5);
        body->setVelocity(Vec3(15, 0, 0));
        seconds(0.5f);
        EXPECT_GT(glm::length(hips.position() - lying), 0.05f);
        engine::destroy(rock);
        engine::destroy(ragdoll);
        eng.frames(1);
    }
}

}  // namespace
