// The ragdoll template: a limp figure pushed once by its name, its push body and ForceRagdoll
// gone 2 s later, the rest of it left lying whole.
#include "RagdollFixture.h"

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
        EXPECT_EQ(childNamed(*ragdoll, "Hips")->getComponent<engine::Rigidbody>(), nullptr);
        // The rest lie where they came to rest, the figure whole: no limb parts from the hips.
        const auto rest = ragdoll->getComponentsInChildren<engine::Rigidbody>(true);
        EXPECT_EQ(rest.size(), 10u);
        const engine::Transform& hips = *ragdoll->transform().find("Hips");
        std::vector<Vec3> lying;
        for (const engine::Transform* t : hips.children()) lying.push_back(t->position());
        seconds(2);
        for (const engine::Rigidbody* b : rest) EXPECT_TRUE(b->isKinematic()) << b->gameObject().name;
        for (size_t i = 0; i < lying.size(); ++i) EXPECT_LT(glm::length(hips.child(static_cast<int>(i))->position() - lying[i]), 1e-3f);
        engine::destroy(ragdoll);
        eng.frames(1);
    }
}

}  // namespace
