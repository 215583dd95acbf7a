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

#include <new>

namespace engine::physics {

// The segment of a capsule in world space and its radius.
struct Segment {
    btVector3 a, b;
    btScalar radius;
};
Segment capsuleSegment(const btCapsuleShape& capsule, const btTransform& pose);

// What both routines share: the manifold, which side of the pair is the capsule, and the way
// Bullet makes a routine for a pair. A routine only says where this step's point is.
class CapsulePairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b, bool swapped);
    ~CapsulePairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) final;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) final {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) final;

    template <class Routine>
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Routine));
            return new (memory) Routine(ci, a, b, m_swapped);
        }
    };

protected:
    // Adds this step's point when `other` comes within the manifold's contact threshold of the
    // capsule: on `other`'s side, its normal pointing at the capsule.
    virtual void touch(const Segment& capsule, const btCollisionObjectWrapper& other, btScalar threshold,
                       btManifoldResult& result) const = 0;

private:
    btPersistentManifold* manifold_ = nullptr;  // the capsule is its first body
    bool swapped_;                              // the capsule is the pair's second object
};

// Closest points of a capsule and a box. One point a step, as Bullet's general solver gives:
// the nearer end of the capsule's segment, or the point of the segment deepest in or nearest
// to the box when that is clearly nearer than both ends (a limb lying across an edge). The
// manifold gathers the points of a limb lying on a face over the steps.
class CapsuleBoxAlgorithm final : public CapsulePairAlgorithm {
public:
    using CapsulePairAlgorithm::CapsulePairAlgorithm;

protected:
    void touch(const Segment& capsule, const btCollisionObjectWrapper& box, btScalar threshold,
               btManifoldResult& result) const override;
};

// Closest points of a sphere and a capsule: one point a step.
class SphereCapsuleAlgorithm final : public CapsulePairAlgorithm {
public:
    using CapsulePairAlgorithm::CapsulePairAlgorithm;

protected:
    void touch(const Segment& capsule, const btCollisionObjectWrapper& sphere, btScalar threshold,
               btManifoldResult& result) const override;
};

// The routines a world's dispatcher uses instead of Bullet's defaults, for both orders of each
// pair: Bullet's own sphere-box routine (its default set-up leaves it out, and a ball against
// the pitch, the net or a trigger went through the general convex solver) and the two above.
struct ContactRoutines {
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    CapsulePairAlgorithm::CreateFunc<CapsuleBoxAlgorithm> capsuleBox, boxCapsule;
    CapsulePairAlgorithm::CreateFunc<SphereCapsuleAlgorithm> capsuleSphere, sphereCapsule;
    // `dispatcher` must not outlive this.
    void registerWith(btCollisionDispatcher& dispatcher);
};

}  // namespace engine::physics
