// The capsule routines against Bullet's general convex solver, pose by pose: the same deepest
// point, depth and normal, for both orders of the pair; and nothing reported out of reach.
#include "engine/PhysicsCapsuleContacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

struct Deepest {
    int points = 0;
    btScalar depth = BT_LARGE_FLOAT;
    btVector3 normal{0, 0, 0};  // on the second object, pointing at the first
    btVector3 onSecond{0, 0, 0};
};

// Collects the points of one pair test, turned so that the normal points from `second` to `first`.
struct Collect final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first;
    Deepest deepest;
    explicit Collect(const btCollisionObject* f) : first(f) {}
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (p.getDistance() >= deepest.depth) return 0;
        const bool firstIsA = a->getCollisionObject() == first;
        deepest.points++;
        deepest.depth = p.getDistance();
        deepest.normal = firstIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        deepest.onSecond = firstIsA ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
        return 0;
    }
};

// Two worlds of the same two objects: one with Bullet's default routines, one with ours.
struct Pair {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher plainDispatcher{&config}, ownDispatcher{&config};
    btDbvtBroadphase plainBroadphase, ownBroadphase;
    btCollisionWorld plain{&plainDispatcher, &plainBroadphase, &config};
    btCollisionWorld own{&ownDispatcher, &ownBroadphase, &config};
    engine::physics::ContactRoutines routines;
    btCapsuleShape capsule{0.1f, 0.5f};
    btBoxShape box{btVector3(1, 0.5f, 0.8f)};
    btSphereShape ball{0.11f};
    btCollisionObject objects[2][2];  // [world][first, second]

    Pair() { routines.registerWith(ownDispatcher); }

    // Places `firstShape` at `firstPose` and `secondShape` at `secondPose` in both worlds, steps
    // each world's narrowphase once, and returns the deepest point of each.
    std::pair<Deepest, Deepest> touch(btCollisionShape& firstShape, const btTransform& firstPose,
                                      btCollisionShape& secondShape, const btTransform& secondPose) {
        btCollisionWorld* worlds[2] = {&plain, &own};
        Deepest found[2];
        for (int w = 0; w < 2; ++w) {
            btCollisionObject& a = objects[w][0];
            btCollisionObject& b = objects[w][1];
            a.setCollisionShape(&firstShape);
            b.setCollisionShape(&secondShape);
            a.setWorldTransform(firstPose);
            b.setWorldTransform(secondPose);
            worlds[w]->addCollisionObject(&a);
            worlds[w]->addCollisionObject(&b);
            worlds[w]->performDiscreteCollisionDetection();
            btDispatcher* d = worlds[w]->getDispatcher();
            Collect collect(&a);
            for (int m = 0; m < d->getNumManifolds(); ++m) {
                const btPersistentManifold* manifold = d->getManifoldByIndexInternal(m);
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    btManifoldPoint point = manifold->getContactPoint(p);
                    btCollisionObjectWrapper wa(nullptr, manifold->getBody0()->getCollisionShape(), manifold->getBody0(),
                                                manifold->getBody0()->getWorldTransform(), -1, -1);
                    btCollisionObjectWrapper wb(nullptr, manifold->getBody1()->getCollisionShape(), manifold->getBody1(),
                                                manifold->getBody1()->getWorldTransform(), -1, -1);
                    collect.addSingleResult(point, &wa, 0, 0, &wb, 0, 0);
                }
            }
            found[w] = collect.deepest;
            worlds[w]->removeCollisionObject(&a);
            worlds[w]->removeCollisionObject(&b);
        }
        return {found[0], found[1]};
    }
};

btTransform pose(btVector3 at, btVector3 axis = btVector3(1, 0, 0), btScalar degrees = 0) {
    return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_PI / 180), at);
}

// `tie`: the deepest depth is reached along a line (a capsule lying on a face), so the two
// may pick different points of it.
void expectSame(const Deepest& plain, const Deepest& own, const std::string& what, bool tie = false) {
    SCOPED_TRACE(what);
    ASSERT_GT(plain.points, 0);
    ASSERT_GT(own.points, 0);
    // Bullet's solver reaches its answer to within its own tolerances, a millimetre or so.
    EXPECT_NEAR(own.depth, plain.depth, 2e-3f);
    EXPECT_GT(own.normal.dot(plain.normal), std::cos(3 * SIMD_PI / 180)) << "normals apart";
    if (!tie) {
        EXPECT_LT((own.onSecond - plain.onSecond).length(), 0.01f) << "points apart";
    }
}

struct Case {
    const char* name;
    btTransform capsule;
    bool tie = false;
};

// The box's top face is at y = 0.5, its right face at x = 1.
const Case kBoxCases[] = {
    {"standing on the top face, sunk 1 cm", pose({0.2f, 0.5f + 0.35f - 0.01f, 0.1f})},
    {"lying on the top face, sunk 2 cm", pose({0, 0.5f + 0.1f - 0.02f, 0}, {0, 0, 1}, 90), true},
    {"tilted, one end sunk 3 cm", pose({0, 0.5f + 0.35f * std::cos(0.6f) - 0.03f, 0}, {0, 0, 1}, 34.4f)},
    {"over the right edge, slanted, sunk 2 cm", pose({1.0f + 0.05f, 0.5f + 0.06f, 0}, {0, 1, 1}, 60)},
    {"leaning on the right face", pose({1.0f + 0.09f, 0.2f, 0.3f}), true},
    {"near the top corner, not touching by 5 mm", pose({1.0f + 0.1f, 0.5f + 0.35f + 0.005f, 0.8f + 0.1f})},
};

TEST(CapsuleContacts, ACapsuleAgainstABoxMatchesTheGeneralSolverInBothOrders) {
    Pair pair;
    for (const Case& c : kBoxCases) {
        const btTransform boxPose = pose({0, 0, 0});
        auto [plainA, ownA] = pair.touch(pair.capsule, c.capsule, pair.box, boxPose);
        auto [plainB, ownB] = pair.touch(pair.box, boxPose, pair.capsule, c.capsule);
        if (plainA.points == 0) {
            // Out of contact for Bullet (a pose only inside the contact threshold): then the
            // routine must not see a penetration either.
            EXPECT_TRUE(ownA.points == 0 || ownA.depth > 0) << c.name;
            continue;
        }
        expectSame(plainA, ownA, std::string(c.name) + ", capsule first", c.tie);
        expectSame(plainB, ownB, std::string(c.name) + ", box first", c.tie);
    }
}

TEST(CapsuleContacts, ACapsuleLyingAcrossAnEdgeTouchesItAtTheEdgeNotAtItsEnds) {
    Pair pair;
    // Slanted over the top right edge, 1 cm into its rounding, both ends well clear of the box.
    const btTransform across = pose({1.052f, 0.552f, 0}, {0, 0, 1}, 45);
    auto [plain, own] = pair.touch(pair.capsule, across, pair.box, pose({0, 0, 0}));
    expectSame(plain, own, "across the edge");
    EXPECT_LT(own.depth, -0.005f);
    EXPECT_LT(std::abs(own.onSecond.x() - 1) + std::abs(own.onSecond.y() - 0.5f), 0.04f) << "on the rounded edge";
    EXPECT_GT(own.normal.x(), 0.5f);
    EXPECT_GT(own.normal.y(), 0.5f);
}

TEST(CapsuleContacts, FarApartNothingIsReported) {
    Pair pair;
    auto [plain, own] = pair.touch(pair.capsule, pose({0, 2, 0}), pair.box, pose({0, 0, 0}));
    EXPECT_EQ(plain.points, 0);
    EXPECT_EQ(own.points, 0);
    auto [plainBall, ownBall] = pair.touch(pair.ball, pose({0, 1, 0}), pair.capsule, pose({0, 0, 0}));
    EXPECT_EQ(plainBall.points, 0);
    EXPECT_EQ(ownBall.points, 0);
}

TEST(CapsuleContacts, ABallAgainstACapsuleMatchesTheGeneralSolverInBothOrders) {
    Pair pair;
    const Case cases[] = {
        {"on the side", pose({0.2f - 0.01f, 0.1f, 0})},
        {"on the top cap", pose({0.05f, 0.25f + 0.2f - 0.02f, 0})},
        {"beside the end, slanted", pose({0.12f, -0.32f, 0.1f})},
    };
    const btTransform capsulePose = pose({0, 0, 0}, {0, 0, 1}, 10);
    for (const Case& c : cases) {
        auto [plainA, ownA] = pair.touch(pair.ball, c.capsule, pair.capsule, capsulePose);
        auto [plainB, ownB] = pair.touch(pair.capsule, capsulePose, pair.ball, c.capsule);
        expectSame(plainA, ownA, std::string(c.name) + ", ball first");
        expectSame(plainB, ownB, std::string(c.name) + ", capsule first");
    }
}

}  // namespace
