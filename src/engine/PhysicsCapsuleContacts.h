// Contact routines for capsules, the shape of every limb of every figure. Bullet's default
// collision set-up sends a capsule against a box (a limb on the pitch, in a trigger, on a
// stair) and a capsule against a sphere (a ball on a limb) through its general convex solver
// (GJK and EPA), which was the largest single cost of a falling figure. Both pairs have a
// direct answer: a capsule is the set of points within its radius of a segment.
//
// Each routine keeps its own persistent manifold, with the capsule as the manifold's first
// body, and reports the contact points of one step into it as Bullet's own routines do.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace engine::physics {

// Closest points of a capsule and a box. One point a step, as Bullet's general solver gives:
// the nearer end of the capsule's segment, or the point of the segment deepest in or nearest
// to the box when that is clearly nearer than both ends (a limb lying across an edge). The
// manifold gathers the points of a limb lying on a face over the steps.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b, bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;  // the capsule is the pair's second object
};

// Closest points of a sphere and a capsule: one point a step.
class SphereCapsuleAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                           const btCollisionObjectWrapper* b, bool swapped);
    ~SphereCapsuleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;  // the capsule is the pair's second object
};

// The routines a world's dispatcher uses instead of Bullet's defaults, for both orders of each
// pair: Bullet's own sphere-box routine (its default set-up leaves it out, and a ball against
// the pitch, the net or a trigger went through the general convex solver) and the two above.
struct ContactRoutines {
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox, boxCapsule;
    SphereCapsuleAlgorithm::CreateFunc capsuleSphere, sphereCapsule;
    // `dispatcher` must not outlive this.
    void registerWith(btCollisionDispatcher& dispatcher);
};

// The segment of a capsule in world space and its radius.
struct Segment {
    btVector3 a, b;
    btScalar radius;
};
Segment capsuleSegment(const btCapsuleShape& capsule, const btTransform& pose);

}  // namespace engine::physics
