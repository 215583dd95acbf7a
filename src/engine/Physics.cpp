// Rigid bodies, colliders and ray casts: the component side. The world's side (placement,
// the step, contacts) is in PhysicsInternalWorld.cpp and PhysicsInternalContacts.cpp.
#include "engine/Physics.h"

#include "engine/PhysicsInternal.h"
#include "engine/Scene.h"
#include "engine/Trace.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics;

namespace {
PhysicsWorld::Impl& worldOf(const Component& c) { return c.gameObject().scene().physics().impl(); }
}  // namespace

// ---- Rigidbody ----

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>(*this)) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::engineActivate() { worldOf(*this).activateBody(*impl_); }

void Rigidbody::engineDeactivate() {
    if (impl_->world && impl_->live) impl_->world->deactivateBody(*impl_);
}

// The mass is kept above zero because Bullet treats a mass of zero as a static body. For a
// kinematic body only mass_ is stored, and the Bullet body is left alone. Otherwise the inertia is
// worked out again from the current shape, and stays zero if there is none.
void Rigidbody::setMass(float m) {
    mass_ = std::max(m, 1e-6f);
    if (kinematic_) return;
    btRigidBody& body = *impl_->body;
    btVector3 inertia(0, 0, 0);
    if (const btCollisionShape* shape = body.getCollisionShape()) shape->calculateLocalInertia(mass_, inertia);
    body.setMassProps(mass_, inertia);
    // Bullet caches the inverse inertia in world axes, so it has to be refreshed after the mass
    // properties change.
    body.updateInertiaTensor();
    impl_->applyGravity();  // Bullet keeps gravity as a force: it scales with the mass
}

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    // Both copies of the flag are set before refreshMode runs, so the world sees the new mode.
    impl_->isKinematic = on;
    if (Trace::enabled()) {
        const GameObject& figure = transform().root().gameObject();
        // The root's name is passed along only when the body sits below it; a body on the root
        // itself passes an empty string.
        Trace::kinematic(gameObject().name, on, &figure == &gameObject() ? std::string() : figure.name);
    }
    if (impl_->world) impl_->world->refreshMode(*impl_);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    impl_->applyGravity();
    // Bullet doesn't integrate a sleeping body, so without waking it the body would hang where it
    // is despite its new gravity.
    if (on && !kinematic_) impl_->body->activate(true);
}

void Rigidbody::setContinuousCollision(bool on) {
    ccd_ = on;
    impl_->applyCcd();
}

Vec3 Rigidbody::velocity() const { return toVec(impl_->body->getLinearVelocity()); }
Vec3 Rigidbody::angularVelocity() const { return toVec(impl_->body->getAngularVelocity()); }

void Rigidbody::setVelocity(const Vec3& v) {
    impl_->body->setLinearVelocity(toBt(v));
    // A sleeping body would keep the new velocity without moving, so it is woken; a kinematic one
    // is not.
    if (!kinematic_) impl_->body->activate(true);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    impl_->body->setAngularVelocity(toBt(w));
    if (!kinematic_) impl_->body->activate(true);
}

// Pose is read from and written to the transform, while the velocities above come straight from
// the Bullet body.
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setPosition(const Vec3& p) { transform().setPosition(p); }

// Force and Acceleration add to the force Bullet gathers for the step, while Impulse and
// VelocityChange alter the velocity at once. With mass 2 and v = (0, 3, 0), Acceleration applies a
// force of 6, Impulse adds 1.5 to the upward velocity and VelocityChange adds 3. Kinematic bodies
// ignore all four.
void Rigidbody::addForce(const Vec3& v, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& body = *impl_->body;
    body.activate(true);
    const btVector3 f = toBt(v);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
    }
}

void Rigidbody::addRelativeForce(const Vec3& localV, ForceMode mode) { addForce(rotation() * localV, mode); }

void Rigidbody::addTorque(const Vec3& v, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& body = *impl_->body;
    body.activate(true);
    const btVector3 t = toBt(v);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Torque = inertia * angular acceleration, with the inertia turned to world axes.
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            const btVector3 inv = body.getInvInertiaDiagLocal();
            // The inertia is diagonal only in the body's own axes, so the vector is turned into
            // them (the transpose of a rotation is its inverse), scaled, and turned back.
            btVector3 local = basis.transpose() * t;
            // Dividing by the inverse inertia multiplies by the inertia: a wanted acceleration of
            // 3 with an inverse of 0.5 gives a torque of 6. An inverse of 0 means the axis can't
            // be turned, so it gets no torque instead of a division by zero.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
            body.applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
    }
}

// A body outside the world doesn't count as sleeping, whatever its Bullet state.
bool Rigidbody::isSleeping() const { return impl_->inWorld && !impl_->body->isActive(); }
void Rigidbody::wakeUp() { impl_->body->activate(true); }

void Rigidbody::setSleepThresholds(float linear, float angular) { impl_->body->setSleepingThresholds(linear, angular); }
void Rigidbody::setSleepDelay(float seconds) { impl_->sleepDelay = std::max(seconds, 0.0f); }

// ---- Collider ----

Collider::Collider() : impl_(std::make_unique<Impl>(*this)) {}
Collider::~Collider() = default;

void Collider::engineActivate() { worldOf(*this).activateCollider(*impl_); }

void Collider::engineDeactivate() {
    if (impl_->world && impl_->live()) impl_->world->deactivateCollider(*impl_);
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    // A live collider is placed again under its new role; one that isn't live just keeps the flag.
    if (impl_->live()) impl_->world->replaceCollider(*impl_);
}

// Each setter stores its new dimensions before calling this. The old shape has to go first, since
// it was built from the old dimensions. With a world it is handed to retire() and not freed on the
// spot, because a Bullet object may still point to it.
void Collider::shapeChanged() {
    if (impl_->shape) {
        if (impl_->world)
            impl_->world->retire(std::move(impl_->shape));
        else
            impl_->shape.reset();
    }
    if (impl_->live()) impl_->world->replaceCollider(*impl_);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (impl_->body) return &impl_->body->self;
    // Once a collider is placed, having no body is a final answer. Only a pending one needs the
    // search, which starts at its own object and climbs, so the nearest live body wins.
    if (impl_->placement != Impl::Placement::Pending) return nullptr;
    // Not placed yet (created this frame): the body it is about to join.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->impl().live) return rb;
    return nullptr;
}

Collider::Bounds Collider::bounds() const {
    // The shape may not exist yet, or may have been dropped by shapeChanged().
    impl_->ensureShape();
    btVector3 lo, hi;
    impl_->shape->getAabb(colliderPose(*this), lo, hi);
    // Returns centre and half extents: corners (1, 0, 0) and (3, 2, 2) give (2, 1, 1) and (1, 1,
    // 1).
    return {toVec((lo + hi) * 0.5f), toVec((hi - lo) * 0.5f)};
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void SphereCollider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

// Takes all the dimensions together so that the shape is dropped and the collider replaced once,
// not once per value.
void CapsuleCollider::set(float radius, float height, int direction, const Vec3& center) {
    radius_ = radius;
    height_ = height;
    direction_ = direction;
    center_ = center;
    shapeChanged();
}

// ---- ray casts ----

namespace {

// Rays of unbounded length stop here, far beyond any scene of the game.
constexpr float kLongestRay = 10000;

// Objects waiting to be freed at the end of the frame are already invisible to rays.
bool rayTarget(Collider* c, uint32_t layerMask) {
    if (!c || !c->impl().live() || c->isDestroying()) return false;
    const GameObject& o = c->gameObject();
    if (o.isDestroying() || !o.activeInHierarchy()) return false;
    // The range test comes before the shift, which is undefined for a negative count or one of 32
    // and up. Layer 3 needs bit 8 in the mask.
    return o.layer >= 0 && o.layer < 32 && (layerMask & (1u << o.layer)) != 0;
}

Collider* hitCollider(const btCollisionWorld::LocalRayResult& r) {
    // For a compound shape Bullet puts the index of the child that was hit in m_triangleIndex.
    // Without shape info, -1 is passed on.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return colliderOf(r.m_collisionObject, child);
}

btVector3 hitNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // Depending on the shape, Bullet gives the normal in world axes or in the object's own; the
    // latter is turned by the object's rotation.
    return normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

struct ClosestHit final : btCollisionWorld::RayResultCallback {
    uint32_t layerMask;
    const Rigidbody::Impl* ignoring;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    ClosestHit(uint32_t mask, const Rigidbody* ignore) : layerMask(mask), ignoring(ignore ? &ignore->impl() : nullptr) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Rejects the ignored body before Bullet tests its shape at all. Layers aren't checked
        // here but per hit, in rayTarget().
        if (ignoring && proxy->m_clientObject == ignoring->body.get()) return false;
        return RayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = hitCollider(r);
        // A refused hit leaves the fraction as it was, so it can't hide what lies behind it. If a
        // collider on an unwanted layer is hit at 0.2 and a wanted one at 0.5, the result is 0.5.
        if (!rayTarget(c, layerMask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // needsCollision() compares only the body's own Bullet object; this also drops a collider
        // of that body reported through another object.
        if (ignoring && c->impl().body == ignoring) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = hitNormal(r, normalInWorldSpace).normalized();
        return r.m_hitFraction;
    }
};

// m_closestHitFraction keeps its initial value of 1 throughout, so Bullet doesn't shorten the ray
// after a hit.
struct AllHits final : btCollisionWorld::RayResultCallback {
    struct Hit {
        float fraction;
        Collider* collider;
        btVector3 normal;
    };
    uint32_t layerMask;
    std::vector<Hit> hits;
    explicit AllHits(uint32_t mask) : layerMask(mask) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = hitCollider(r);
        if (!rayTarget(c, layerMask)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back({r.m_hitFraction, c, hitNormal(r, normalInWorldSpace).normalized()});
        return m_closestHitFraction;  // keep going: every hit counts
    }
};

struct RaySegment {
    btVector3 from, to;
    float length = 0;
};

// An infinite maxDistance is cut to kLongestRay. No segment results from a zero or non-finite
// direction, or from a length that is zero, negative or NaN, which the negated comparison also
// catches.
std::optional<RaySegment> segmentOf(const Ray& ray, float maxDistance) {
    const Vec3 dir = normalizedOrZero(ray.direction);
    const float length = std::min(maxDistance, kLongestRay);
    if (dir == Vec3(0) || !(length > 0)) return std::nullopt;
    return RaySegment{toBt(ray.origin), toBt(ray.origin + dir * length), length};
}

RaycastHit makeHit(const RaySegment& s, float fraction, Collider* c, const btVector3& normal) {
    RaycastHit h;
    h.point = toVec(s.from.lerp(s.to, fraction));
    h.normal = toVec(normal);
    // Fractions run from 0 to 1 along the segment, so 0.25 of a length of 40 is a distance of 10.
    h.distance = fraction * s.length;
    h.collider = c;
    return h;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                const Rigidbody* ignoring) const {
    const auto s = segmentOf(ray, maxDistance);
    if (!s) return std::nullopt;
    // Both calls must come before rayTest, which sees only what Bullet's world holds at that
    // moment.
    impl_->flush();
    impl_->catchUpAlong(s->from, s->to);
    ClosestHit cb(layerMask, ignoring);
    impl_->world.rayTest(s->from, s->to, cb);
    // The collider stays null when no hit was accepted, even if the ray met something.
    if (!cb.collider) return std::nullopt;
    return makeHit(*s, cb.m_closestHitFraction, cb.collider, cb.normal);
}

// Returns the hits nearest first. The sort is stable, so hits at the same fraction keep the order
// in which Bullet found them.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) const {
    std::vector<RaycastHit> out;
    const auto s = segmentOf(ray, maxDistance);
    if (!s) return out;
    impl_->flush();
    impl_->catchUpAlong(s->from, s->to);
    AllHits cb(layerMask);
    impl_->world.rayTest(s->from, s->to, cb);
    // Bullet reports hits in tree order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const AllHits::Hit& a, const AllHits::Hit& b) { return a.fraction < b.fraction; });
    out.reserve(cb.hits.size());
    for (const AllHits::Hit& h : cb.hits) out.push_back(makeHit(*s, h.fraction, h.collider, h.normal));
    return out;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, const Rigidbody* ignoring) {
    // Casts in the current scene; for another scene, call its own PhysicsWorld.
    return currentScene().physics().raycast(ray, maxDistance, layerMask, ignoring);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return currentScene().physics().raycastAll(ray, maxDistance, layerMask);
}

void Physics::teleport(Transform& t, const Vec3& position) {
    t.setPosition(position);
    // Moving t carries the bodies below it along, so each kinematic one found there that has a
    // world is noted as teleported. Bullet derives a kinematic body's velocity from its change of
    // pose, and a jump of 10 within a 0.02 second step would read as 500 per second.
    for (Rigidbody* body : t.gameObject().getComponentsInChildren<Rigidbody>())
        if (body->isKinematic() && body->impl().world) body->impl().world->teleported.emplace_back(body);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform& RaycastHit::transform() const {
    assert(collider && "a ray-cast hit without a collider");
    // The body's transform comes first, so a hit on a collider placed on a child object leads to
    // the object that carries the Rigidbody.
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider->transform();
}

}  // namespace engine
