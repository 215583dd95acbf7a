#include "engine/PhysicsCapsuleContacts.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Signed distance from `p` to the box of half extents `h` about the origin: negative inside.
btScalar signedDistance(const btVector3& p, const btVector3& h) {
    const btScalar qx = std::abs(p.x()) - h.x(), qy = std::abs(p.y()) - h.y(), qz = std::abs(p.z()) - h.z();
    const btVector3 outside(std::max(qx, btScalar(0)), std::max(qy, btScalar(0)), std::max(qz, btScalar(0)));
    return outside.length() + std::min(std::max({qx, qy, qz}), btScalar(0));
}

// The box's point nearest to `p` and the box's normal there, pointing to `p` (out through the
// nearest face when `p` is inside); all in the box's frame.
struct BoxPoint {
    btVector3 onBox, normal;
    btScalar distance;  // negative inside
};

BoxPoint nearestOnBox(const btVector3& p, const btVector3& h) {
    const btVector3 clamped(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                            btClamped(p.z(), -h.z(), h.z()));
    const btVector3 away = p - clamped;
    const btScalar gap2 = away.length2();
    if (gap2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar gap = std::sqrt(gap2);
        return {clamped, away / gap, gap};
    }
    int axis = 0;
    btScalar depth = h[0] - std::abs(p[0]);
    for (int i = 1; i < 3; ++i) {
        const btScalar d = h[i] - std::abs(p[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[axis] = p[axis] < 0 ? -1 : 1;
    btVector3 onBox = p;
    onBox[axis] = normal[axis] * h[axis];
    return {onBox, normal, -depth};
}

// Where along the segment from `a` to `b` (0 to 1) it comes nearest to the box, or goes
// deepest into it. The signed distance of a convex body is convex along a line, so a golden
// section search finds it: 16 rounds narrow it to 0.05 % of the segment.
btScalar nearestAlong(const btVector3& a, const btVector3& b, const btVector3& h) {
    constexpr btScalar kInvPhi = 0.6180340f;
    constexpr int kRounds = 16;
    const auto at = [&](btScalar t) { return signedDistance(a.lerp(b, t), h); };
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < kRounds; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = at(x2);
        }
    }
    return (lo + hi) / 2;
}

// The segment's interior point is taken over its nearer end only when clearly nearer the box:
// against a face an end is always the nearest, or ties with the whole segment.
constexpr btScalar kInteriorGain = 1e-3f;

}  // namespace

Segment capsuleSegment(const btCapsuleShape& capsule, const btTransform& pose) {
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    return {pose * -half, pose * half, capsule.getRadius()};
}

void ContactRoutines::registerWith(btCollisionDispatcher& dispatcher) {
    boxSphere.m_swapped = boxCapsule.m_swapped = sphereCapsule.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &capsuleSphere);
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &sphereCapsule);
}

// ---- what both routines share ----

CapsulePairAlgorithm::CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                           bool swapped)
    : btActivatingCollisionAlgorithm(ci, a, b), swapped_(swapped) {
    const btCollisionObject* capsule = (swapped ? b : a)->getCollisionObject();
    const btCollisionObject* other = (swapped ? a : b)->getCollisionObject();
    if (m_dispatcher->needsCollision(capsule, other)) manifold_ = m_dispatcher->getNewManifold(capsule, other);
}

CapsulePairAlgorithm::~CapsulePairAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsulePairAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                            const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleSide = swapped_ ? b : a;
    const btCollisionObjectWrapper* otherSide = swapped_ ? a : b;
    const Segment s = capsuleSegment(*static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape()),
                                     capsuleSide->getWorldTransform());
    result->setPersistentManifold(manifold_);
    touch(s, *otherSide, manifold_->getContactBreakingThreshold(), *result);
    if (manifold_->getNumContacts()) result->refreshContactPoints();
}

void CapsulePairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

// ---- capsule and box ----

void CapsuleBoxAlgorithm::touch(const Segment& s, const btCollisionObjectWrapper& boxSide, btScalar threshold,
                                btManifoldResult& result) const {
    const auto& box = *static_cast<const btBoxShape*>(boxSide.getCollisionShape());
    const btTransform& boxPose = boxSide.getWorldTransform();
    // As in Bullet's own routines, the box's surface is its core grown by its margin, edges
    // and corners rounded: a segment against the core, by the capsule's radius and the margin.
    const btVector3 h = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    const btScalar radius = s.radius + margin;
    const btVector3 la = boxPose.invXform(s.a), lb = boxPose.invXform(s.b);
    const btScalar reach = radius + threshold;

    // Points and normals go in on the box's side, the normal pointing at the capsule.
    const auto report = [&](const btVector3& p) {
        const BoxPoint q = nearestOnBox(p, h);
        if (q.distance >= reach) return;
        const btVector3 normal = boxPose.getBasis() * q.normal;
        result.addContactPoint(normal, boxPose * q.onBox + normal * margin, q.distance - radius);
    };
    const btScalar da = signedDistance(la, h), db = signedDistance(lb, h);
    const btVector3 mid = la.lerp(lb, nearestAlong(la, lb, h));
    if (signedDistance(mid, h) < std::min(da, db) - kInteriorGain) report(mid);
    else report(da <= db ? la : lb);
}

// ---- sphere and capsule ----

void SphereCapsuleAlgorithm::touch(const Segment& s, const btCollisionObjectWrapper& sphereSide, btScalar threshold,
                                   btManifoldResult& result) const {
    const btScalar sphereRadius = static_cast<const btSphereShape*>(sphereSide.getCollisionShape())->getRadius();
    const btVector3 centre = sphereSide.getWorldTransform().getOrigin();

    const btVector3 axis = s.b - s.a;
    const btScalar length2 = axis.length2();
    const btScalar t = length2 > SIMD_EPSILON ? btClamped((centre - s.a).dot(axis) / length2, btScalar(0), btScalar(1)) : 0;
    const btVector3 toSegment = s.a + axis * t - centre;
    const btScalar gap = toSegment.length();
    if (gap >= sphereRadius + s.radius + threshold) return;
    // On the sphere's side, the normal pointing at the capsule's segment (any way out when the
    // centre sits on it).
    const btVector3 normal = gap > SIMD_EPSILON ? toSegment / gap : btVector3(0, 1, 0);
    result.addContactPoint(normal, centre + normal * sphereRadius, gap - sphereRadius - s.radius);
}

}  // namespace engine::physics
