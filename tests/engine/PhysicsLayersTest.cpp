// The layer matrix of a physics world: colliders on a pair of ignored layers pass through each
// other with no contact and no trigger event, while every other pair still meets.
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Both numbers lie within the 0 to 31 range that the last test walks, and they differ from each
// other and from layer 0, so the first test can ask about three distinct pairs.
constexpr int kBalls = 9;
constexpr int kProps = 11;

// Collisions and triggers go into one list, so an empty list shows that neither kind of event
// arrived.
class Touches : public Behaviour {
public:
    std::vector<std::string> seen;
    void onCollisionEnter(const Collision& c) override { seen.push_back(c.gameObject->name); }
    void onTriggerEnter(Collider& other) override { seen.push_back(other.gameObject().name); }
};

struct PhysicsLayers : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
    }

    // With body false the object is a static collider. All spheres have radius 0.5, so two of them
    // meet when their centres are 1 apart.
    GameObject& sphere(const std::string& name, int layer, const Vec3& at, bool body) {
        GameObject* o = scene->createObject(name);
        o->layer = layer;
        o->transform().setPosition(at);
        if (body) o->addComponent<Rigidbody>();
        o->addComponent<SphereCollider>()->setRadius(0.5f);
        o->addComponent<Touches>();
        return *o;
    }
    static const std::vector<std::string>& seen(GameObject& o) { return o.getComponent<Touches>()->seen; }
};

TEST_F(PhysicsLayers, IgnoredLayersPassThroughEachOtherOthersStillMeet) {
    scene->physics().ignoreLayerCollision(kBalls, kBalls);
    EXPECT_FALSE(scene->physics().layersCollide(kBalls, kBalls));
    EXPECT_TRUE(scene->physics().layersCollide(kBalls, kProps));
    EXPECT_TRUE(scene->physics().layersCollide(kBalls, 0));

    // A resting ball and one dropped onto it, both balls; a prop below the resting one.
    GameObject& resting = sphere("Resting", kBalls, Vec3(0, 0, 0), true);
    // Without gravity this ball hovers at y = 0, so any movement of it could come only from a
    // contact.
    resting.getComponent<Rigidbody>()->setUseGravity(false);
    GameObject& dropped = sphere("Dropped", kBalls, Vec3(0, 3, 0), true);
    GameObject& prop = sphere("Prop", kProps, Vec3(0, -3, 0), false);
    // The drop from y = 3 to y = -2 is 5 m and takes about 1.01 s, or 51 steps, which leaves a few
    // to settle.
    eng.frames(60, Time::kFixedDeltaTime);

    EXPECT_TRUE(seen(resting).empty()) << "the balls touched";
    ASSERT_EQ(1u, seen(dropped).size()) << "the dropped ball fell through the resting one onto the prop";
    EXPECT_EQ("Prop", seen(dropped)[0]);
    EXPECT_EQ(std::vector<std::string>{"Dropped"}, seen(prop));
    EXPECT_NEAR(-2, dropped.transform().position().y, 0.05f) << "it rests on the prop";
    EXPECT_NEAR(0, resting.transform().position().y, 1e-4f) << "the resting ball was pushed";
}

TEST_F(PhysicsLayers, AnIgnoredPairRaisesNoTriggerEventAndCanBeRestored) {
    scene->physics().ignoreLayerCollision(kBalls, kProps);
    GameObject& zone = sphere("Zone", kProps, Vec3(0, 0, 0), false);
    zone.getComponent<SphereCollider>()->setTrigger(true);
    GameObject& ball = sphere("Ball", kBalls, Vec3(0, 2, 0), true);
    // In 40 steps the ball falls about 3.2 m, from y = 2 to below y = -1, so it crosses the whole
    // zone.
    eng.frames(40, Time::kFixedDeltaTime);
    EXPECT_TRUE(seen(zone).empty());
    EXPECT_TRUE(seen(ball).empty());

    scene->physics().ignoreLayerCollision(kBalls, kProps, false);
    // The pair is asked for in the opposite order to the call above, as the matrix has to be
    // symmetric.
    EXPECT_TRUE(scene->physics().layersCollide(kProps, kBalls));
    // The first ball is already below the zone, so a fresh one repeats the same fall.
    GameObject& later = sphere("Later", kBalls, Vec3(0, 2, 0), true);
    eng.frames(40, Time::kFixedDeltaTime);
    EXPECT_EQ(std::vector<std::string>{"Later"}, seen(zone)) << "a pair made after the matrix is restored meets";
    EXPECT_EQ(std::vector<std::string>{"Zone"}, seen(later));
}

TEST_F(PhysicsLayers, LayersOutsideTheMatrixAreLeftAlone) {
    scene->physics().ignoreLayerCollision(-1, 40);
    // One index out of range is enough to drop the call. If 32 wrapped to 0, pair (0, 0) would be
    // ignored and the loop's first check would fail.
    scene->physics().ignoreLayerCollision(32, 0);
    for (int layer = 0; layer < 32; ++layer) EXPECT_TRUE(scene->physics().layersCollide(layer, 0)) << layer;
    EXPECT_TRUE(scene->physics().layersCollide(-1, 40));
}

}  // namespace
