// Joints: the component side, and the world's making and unmaking of their Bullet constraints.
#include "engine/Joints.h"

#include "engine/GameObject.h"
#include "engine/PhysicsInternal.h"
#include "engine/Scene.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics;

namespace {

// The rotation that turns `from` onto `to` (both unit length).
Quat turnOnto(const Vec3& from, const Vec3& to) { return glm::rotation(from, to); }

// Bullet's cone twist turns about the frame's x axis, its hinge about the frame's z axis. Bullet
// counts a hinge's angle as the turn of the connected body relative to this one, so the frame's
// -z is laid on the hinge axis: the angle is then positive for this limb turning about it.
Vec3 frameAxis(const Joint& j) {
    return dynamic_cast<const HingeJoint*>(&j) ? Vec3(0, 0, -1) : Vec3(1, 0, 0);
}

float radians(float degrees) { return glm::radians(degrees); }

// Twice Bullet's limit bias: limbs of one figure pass through each other, so nothing but the
// limits stops a knee folding or a thigh twisting past them.
constexpr float kLimitBias = 0.6f;

std::unique_ptr<btTypedConstraint> makeConstraint(const Joint& j, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& frameA, const btTransform& frameB) {
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&j)) {
        auto c = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
        c->setLimit(radians(hinge->lowLimit), radians(hinge->highLimit), 0.9f, kLimitBias);
        return c;
    }
    const auto& cone = static_cast<const ConeTwistJoint&>(j);
    auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    c->setLimit(radians(cone.swingSpan1), radians(cone.swingSpan2), radians(cone.twistSpan), 1.0f, kLimitBias);
    return c;
}

}  // namespace

// ---- Joint ----

Joint::Joint() : impl_(std::make_unique<Impl>(*this)) {}
Joint::~Joint() = default;

void Joint::engineActivate() { gameObject().scene().physics().impl().activateJoint(*impl_); }

void Joint::engineDeactivate() {
    if (impl_->world && impl_->live) impl_->world->deactivateJoint(*impl_);
}

bool Joint::isMade() const {
    if (impl_->world) impl_->world->flush();
    return impl_->made();
}

bool Joint::worldFrames(Quat& onThis, Quat& onConnected) const {
    if (!isMade()) return false;
    const btTypedConstraint& c = *impl_->constraint;
    btTransform frameA, frameB;
    if (const auto* hinge = dynamic_cast<const btHingeConstraint*>(&c)) {
        frameA = hinge->getAFrame();
        frameB = hinge->getBFrame();
    } else {
        const auto& cone = static_cast<const btConeTwistConstraint&>(c);
        frameA = cone.getAFrame();
        frameB = cone.getBFrame();
    }
    onThis = impl_->own->xform->rotation() * toQuat(frameB.getRotation());
    onConnected = impl_->other->xform->rotation() * toQuat(frameA.getRotation());
    return true;
}

Joint::Impl::~Impl() {
    if (!world) return;
    if (live) world->deactivateJoint(*this);
    swapRemove(world->jointRegistry, *this, &Joint::Impl::registryIndex);
}

// The turn from the connected frame to this frame, split into a swing of the twist axis and a
// twist about it.
float ConeTwistJoint::swingAngle() const {
    Quat onThis, onConnected;
    if (!worldFrames(onThis, onConnected)) return 0;
    const Vec3 a = onConnected * Vec3(1, 0, 0);
    const Vec3 b = onThis * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float ConeTwistJoint::twistAngle() const {
    Quat onThis, onConnected;
    if (!worldFrames(onThis, onConnected)) return 0;
    const Quat rel = glm::inverse(onConnected) * onThis;
    // Twist part of the swing-twist split about x.
    Quat twist(rel.w, rel.x, 0, 0);
    if (glm::length(twist) < 1e-6f) return 180;
    twist = glm::normalize(twist);
    float degrees = glm::degrees(2 * std::atan2(twist.x, twist.w));
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

float HingeJoint::angle() const {
    if (!isMade()) return 0;
    impl().world->catchUp(impl().own->figure);
    impl().world->catchUp(impl().other->figure);
    auto& hinge = static_cast<btHingeConstraint&>(*impl().constraint);
    return glm::degrees(hinge.getHingeAngle(hinge.getRigidBodyA().getWorldTransform(), hinge.getRigidBodyB().getWorldTransform()));
}

// ---- the world's side ----

void PhysicsWorld::Impl::activateJoint(Joint::Impl& j) {
    if (!j.world) {
        j.world = this;
        pushIndexed(jointRegistry, j, &Joint::Impl::registryIndex);
    }
    j.live = true;
    pushIndexed(waitingJoints, j, &Joint::Impl::listIndex);
    jointsMayBeMade = true;
}

void PhysicsWorld::Impl::deactivateJoint(Joint::Impl& j) {
    j.live = false;
    unmakeJoint(j);
    swapRemove(waitingJoints, j, &Joint::Impl::listIndex);
}

void PhysicsWorld::Impl::makeWaitingJoints() {
    if (!jointsMayBeMade) return;
    jointsMayBeMade = false;
    for (size_t i = 0; i < waitingJoints.size();) {
        Joint::Impl& j = *waitingJoints[i];
        if (makeJoint(j))
            swapRemove(waitingJoints, j, &Joint::Impl::listIndex);
        else
            ++i;
    }
}

bool PhysicsWorld::Impl::makeJoint(Joint::Impl& j) {
    Rigidbody* ownBody = j.self.getComponent<Rigidbody>();
    // A freed body clears the field (Rigidbody::Impl's destructor), so it never dangles here.
    Rigidbody* otherBody = j.self.connectedBody;
    if (!ownBody || !otherBody || ownBody == otherBody) return false;
    Rigidbody::Impl& own = ownBody->impl();
    Rigidbody::Impl& other = otherBody->impl();
    if (own.world != this || other.world != this || !own.inWorld || !other.inWorld) return false;

    const Transform& t = *own.xform;
    const btTransform poseOwn = own.bodyPose(worldPose(t));
    const btTransform poseOther = other.bodyPose(worldPose(*other.xform));
    const Vec3 axis = normalizedOrZero(j.self.axis);
    btTransform frameOwn;
    frameOwn.setRotation(toBt(turnOnto(frameAxis(j.self), axis == Vec3(0) ? frameAxis(j.self) : axis)));
    frameOwn.setOrigin(poseOwn.inverse() * toBt(t.transformPoint(j.self.anchor)));
    const btTransform frameOther = poseOther.inverse() * poseOwn * frameOwn;

    j.constraint = makeConstraint(j.self, *other.body, *own.body, frameOther, frameOwn);
    j.own = &own;
    j.other = &other;
    own.joints.push_back(&j);
    other.joints.push_back(&j);
    ++madeJoints;
    joinArticulations(own, other);
    placeInSolver(j);
    return true;
}

void PhysicsWorld::Impl::joinArticulations(Rigidbody::Impl& a, Rigidbody::Impl& b) {
    if (a.articulation != 0 && a.articulation == b.articulation) return;
    const auto label = [](Rigidbody::Impl& body, int id) {
        body.articulation = id;
        body.body->setUserIndex3(id);
    };
    if (a.articulation == 0 && b.articulation == 0) {
        const int id = ++lastArticulation;
        label(a, id);
        label(b, id);
    } else if (a.articulation == 0) {
        label(a, b.articulation);
    } else if (b.articulation == 0) {
        label(b, a.articulation);
    } else {
        // Two jointed groups become one.
        const int old = b.articulation;
        for (Rigidbody::Impl* body : bodies)
            if (body->articulation == old) label(*body, a.articulation);
    }
    // The broadphase only filters new pairs: drop the ones the group already had inside it.
    btOverlappingPairCache& cache = *world.getPairCache();
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
        const btBroadphasePair& p = pairs[i];
        if (sameArticulation(p.m_pProxy0, p.m_pProxy1)) cache.removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &dispatcher);
    }
}

void PhysicsWorld::Impl::unmakeJoint(Joint::Impl& j) {
    if (!j.made()) return;
    takeOutOfSolver(j);
    std::erase(j.own->joints, &j);
    std::erase(j.other->joints, &j);
    j.own = j.other = nullptr;
    j.constraint.reset();
    --madeJoints;
    if (!j.live || j.listIndex >= 0) return;
    pushIndexed(waitingJoints, j, &Joint::Impl::listIndex);
}

void PhysicsWorld::Impl::placeInSolver(Joint::Impl& j) {
    const bool wanted = j.own->inWorld && j.other->inWorld && (j.own->dynamic() || j.other->dynamic());
    if (wanted == j.inSolver) return;
    if (!wanted) {
        takeOutOfSolver(j);
        return;
    }
    // Joined limbs never collide: Bullet keeps that as long as the constraint is in the world.
    world.addConstraint(j.constraint.get(), true);
    j.inSolver = true;
}

void PhysicsWorld::Impl::takeOutOfSolver(Joint::Impl& j) {
    if (!j.inSolver) return;
    world.removeConstraint(j.constraint.get());
    j.inSolver = false;
}

}  // namespace engine
