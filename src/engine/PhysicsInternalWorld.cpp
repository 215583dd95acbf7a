// The Bullet world of a scene: placement of colliders and bodies, the fixed step and its
// synchronisation with scene transforms.
#include "engine/PhysicsInternal.h"
#include "engine/PhysicsInternalContacts.h"
#include "engine/RenderPose.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace physics {

// Returns a key for the world pose of t, to be compared only for equality with an earlier one.
// Below a root it folds in each transform from t upwards, so a moved ancestor changes the key too.
// With stop given, the walk ends before it, and the key tells only of movement relative to stop.
uint64_t poseStamp(const Transform& t, const Transform* stop) {
    // Most bodies are roots; their version alone tells a change (it also moves on re-parenting).
    if (!t.parent()) return t.version();
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = 14695981039346656037ull;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) {
        h = (h ^ p->version()) * kPrime;
        // The address goes in with the version, so that moving under another parent with an equal
        // version still changes the key.
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * kPrime;
    }
    return h;
}

// Counts the ancestors, 0 for a root. syncBeforeStep uses 0 to take the cheap stamp, and writeBack
// sorts by the count to write parents first.
int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

btTransform worldPose(const Transform& t) {
    Vec3 position;
    Quat rotation;
    t.worldPose(position, rotation);
    return btTransform(toBt(rotation), toBt(position));
}

Vec3 colliderCenter(const Collider& c) {
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return s->center();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return b->center();
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return k->center();
    return Vec3(0);
}

// The centre is scaled first and then rotated, and the scale stays out of the result because
// makeShape has built it into the shape. With centre (0, 1, 0), scale 2 and an unrotated object at
// (5, 0, 0), the pose lies at (5, 2, 0).
btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const Quat r = t.rotation();
    const Vec3 p = t.position() + r * (colliderCenter(c) * t.lossyScale());
    return btTransform(toBt(r), toBt(p));
}

namespace {
// The first step without movement lets Bullet work out a zero velocity from two equal poses; the
// second may then put the kinematic body to sleep.
constexpr int kStillStepsBeforeSleep = 2;
// Floor for radii and box half extents, so that a zero size or scale still yields a shape with
// some volume.
constexpr float kMinExtent = 1e-4f;
// Upper limit only: makeShape cuts the margin to half the smallest half extent, so a wall with a
// half thickness of 0.02 gets 0.01.
constexpr float kBoxMargin = 0.04f;
constexpr float kSettledResidual = 1e-7f;

float maxComponent(const Vec3& v) { return std::max({v.x, v.y, v.z}); }

// The height scales along the axis, the radius by the larger of the two scales across it. For axis
// 1, radius 0.5, height 2 and scale (1, 3, 2), the radius becomes 1 and the height 6 - 2 = 4
// without the caps. A height below the diameter gives 0, which leaves a sphere.
std::unique_ptr<btCollisionShape> makeCapsule(const CapsuleCollider& c, const Vec3& s) {
    const int axis = std::clamp(c.direction(), 0, 2);
    const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(c.radius() * radial, kMinExtent);
    // Bullet's height leaves the caps out.
    const float h = std::max(c.height() * s[axis] - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}
}  // namespace

// Builds the shape at its final size from the absolute scale, so a mirrored object gets positive
// extents. Bullet's own shape scaling is not used, hence a change of scale means a new shape; see
// ensureShape. The caller owns the result, while Bullet objects hold plain pointers to it.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const Vec3& lossyScale) {
    const Vec3 s = glm::abs(lossyScale);
    std::unique_ptr<btCollisionShape> shape;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        shape = std::make_unique<btSphereShape>(std::max(sphere->radius() * maxComponent(s), kMinExtent));
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vec3(kMinExtent));
        auto b = std::make_unique<btBoxShape>(toBt(half));
        // The margin lies inside the box; a thin wall needs a thinner one.
        b->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        shape = std::move(b);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        shape = makeCapsule(*capsule, s);
    } else {
        // Any other collider type gets a fixed sphere that ignores the scale.
        shape = std::make_unique<btSphereShape>(0.5f);
    }
    // colliderOf reads this pointer to name the collider behind a child of a compound.
    shape->setUserPointer(const_cast<Collider*>(&c));
    return shape;
}

// For a compound the child index picks the collider, and an index past the end gives null. With a
// negative index or a plain shape the object's own pointer answers, which for a body is its first
// solid collider, as set in rebuild.
Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound() && childIndex >= 0) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace physics

using namespace physics;

// ---- Collider::Impl ----

Collider::Impl::~Impl() {
    // The world pointer is null if the collider was never activated or if the world went first and
    // cleared it; there is then nothing to leave.
    if (!world) return;
    if (live()) world->deactivateCollider(*this);
    world->unregisterCollider(*this);
    // A body or compound may go on pointing at the shape until its rebuild, so the shape is handed
    // over to live until the next flush instead of dying here.
    if (shape) world->retire(std::move(shape));
}

// Returns true if a new shape was made, in which case whatever Bullet object used the old one must
// be pointed at the new one. The scales are compared exactly, and the old shape is retired rather
// than freed while there is a world.
bool Collider::Impl::ensureShape() {
    const Vec3 s = self.transform().lossyScale();
    if (shape && s == shapeScale) return false;
    std::unique_ptr<btCollisionShape> fresh = makeShape(self, s);
    if (shape && world)
        world->retire(std::move(shape));
    shape = std::move(fresh);
    shapeScale = s;
    return true;
}

// Made on first use: static colliders and triggers on bodies need an object of their own, whereas
// a solid collider on a body lends only its shape.
btCollisionObject& Collider::Impl::ownObject() {
    if (!object) {
        object = std::make_unique<btCollisionObject>();
        object->setUserPointer(&self);
    }
    return *object;
}

// ---- Rigidbody::Impl ----

Rigidbody::Impl::Impl(Rigidbody& owner) : self(owner) {
    // Bullet needs a shape for mass and inertia even when the body has no solid collider. This
    // sphere serves then, and rebuild puts it back whenever the last solid collider goes.
    inertiaProxy = std::make_unique<btSphereShape>(0.5f);
    btVector3 inertia(0, 0, 0);
    inertiaProxy->calculateLocalInertia(self.mass_, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(self.mass_, nullptr, inertiaProxy.get(), inertia);
    info.m_linearDamping = 0;   // drag is applied by the world, the game's way
    info.m_angularDamping = 0;
    body = std::make_unique<btRigidBody>(info);
}

// The body must leave the world while its Bullet object still exists. The loop then clears the
// connectedBody of joints owned by other bodies, which would otherwise keep a dangling pointer.
Rigidbody::Impl::~Impl() {
    if (!world) return;
    if (live) world->deactivateBody(*this);
    world->unregisterBody(*this);
    for (Joint::Impl* j : world->jointRegistry)
        if (j->self.connectedBody == &self) j->self.connectedBody = nullptr;
}

// Triggers do not count. The answer rests on the placements in the collider list, so group, mask
// and applyCcd are right only once that list is settled.
bool Rigidbody::Impl::hasSolidShape() const {
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const Collider::Impl* c) { return c->placement == Collider::Impl::Placement::BodyChild; });
}

// A body with no solid collider gets group 0 here and mask 0 below; it is still in the world and
// moves under gravity and joints.
int Rigidbody::Impl::group() const {
    if (!hasSolidShape()) return 0;
    return kinematic() ? kKinematic : kDynamic;
}

int Rigidbody::Impl::mask() const {
    if (!hasSolidShape()) return 0;
    return kinematic() ? kKinematicMask : kDynamicMask;
}

// Switches the Bullet body between kinematic and dynamic. The pose and the collision shape must be
// set beforehand, since the first is copied into the motion state and the second yields the
// inertia. Bullet files a body by its group and mask on entry, so callers take it out of the world
// first and add it again afterwards.
void Rigidbody::Impl::applyMode() {
    stillSteps = 0;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic()) {
        body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // setMotionState reads the pose back at once, so a stale one here would move the body.
        motion.pose = body->getWorldTransform();
        body->setMotionState(&motion);
    } else {
        btVector3 inertia(0, 0, 0);
        if (const btCollisionShape* shape = body->getCollisionShape()) shape->calculateLocalInertia(self.mass_, inertia);
        body->setMassProps(self.mass_, inertia);
        body->setMotionState(nullptr);
    }
    // setMassProps marks a zero mass static; the flags are set after it.
    body->setCollisionFlags(flags);
    // The world-space inertia derives from the local one just set and from the body's rotation.
    body->updateInertiaTensor();
    // Bullet must not put a kinematic body to sleep on its own timer; syncBeforeStep does that
    // after it has stood still.
    body->forceActivationState(kinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

// The flag stops Bullet from giving the body the world's gravity when it is added or the world's
// gravity is set, and the explicit value replaces whatever the body held. Without a world yet, a
// default is used until addBody calls this again.
void Rigidbody::Impl::applyGravity() {
    const btVector3 g = world ? world->gravity : btVector3(0, -9.81f, 0);
    if (self.useGravity_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(g);
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

// Continuous collision is for bodies whose shape is itself a sphere, so a compound turns it off.
// The test for a solid shape matters because the inertia proxy is a sphere as well. For a radius
// of 0.1 the sweep starts at a motion of 0.05 per step and uses a sphere of 0.09.
void Rigidbody::Impl::applyCcd() {
    const btCollisionShape* shape = body->getCollisionShape();
    if (self.ccd_ && hasSolidShape() && shape && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape*>(shape)->getRadius();
        body->setCcdMotionThreshold(0.5f * r);
        body->setCcdSweptSphereRadius(0.9f * r);
    } else {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
}

// Bullet puts a body's origin at its centre of mass, the scene puts it at the object. com is the
// offset between them in the object's unscaled axes: with com (0, 1, 0), an unrotated object at
// (3, 0, 0) has its Bullet body at (3, 1, 0).
btTransform Rigidbody::Impl::bodyPose(const btTransform& objectPose) const {
    return btTransform(objectPose.getBasis(), objectPose * com);
}

// The inverse of bodyPose for the same com; changing com between the two calls would shift the
// object.
btTransform Rigidbody::Impl::objectPose(const btTransform& bodyPose) const {
    return btTransform(bodyPose.getBasis(), bodyPose.getOrigin() - bodyPose.getBasis() * com);
}

// Child offsets are kept relative to the object, while a compound wants them relative to the
// centre of mass. An offset of (0, 3, 0) with com (0, 1, 0) becomes (0, 2, 0).
btTransform Rigidbody::Impl::fromCom(const btTransform& offset) const {
    return btTransform(offset.getBasis(), offset.getOrigin() - com);
}

// Makes the body jump to its transform. Every stored pose gets the same value, so no velocity
// arises from the difference, and the velocity the body already has is left alone. Storing the
// stamp keeps syncBeforeStep from taking the jump for another move. com must be current.
void Rigidbody::Impl::setPoseFromTransform() {
    const Transform& t = *xform;
    const btTransform pose = bodyPose(worldPose(t));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    motion.pose = pose;
    previousPose = pose;
    parked = behind = false;
    figure = -1;
    stamp = poseStamp(t);
    depth = depthOf(t);
}

void Rigidbody::Impl::updateFollowers() {
    // Bullet copies a kinematic body's target from the motion state only during the step, so
    // before it the world transform may still be the old pose.
    const btTransform pose = objectPose(kinematic() ? motion.pose : body->getWorldTransform());
    for (Collider::Impl* c : colliders) {
        if (c->placement != Collider::Impl::Placement::BodyTrigger || !c->object) continue;
        const btTransform p = pose * c->offset;
        c->object->setWorldTransform(p);
        c->object->setInterpolationWorldTransform(p);
    }
}

// ---- StepWorld ----

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Sleeping bodies are skipped too, which leaves their interpolation pose as it was.
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        // Velocities change in the solver, not here.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// ---- PhysicsWorld::Impl ----

PhysicsWorld::Impl::Impl() : contacts(std::make_unique<Contacts>()) {
    routines.registerWith(dispatcher);
    // The solver stops iterating on a step once its corrections have died away (the squares
    // of the impulses one round changed sum below this, in (N s)^2): an island of contacts
    // alone (a ball on the pitch, the keeper on its feet) settles in about six rounds of the
    // ten, while a falling figure's joints take all ten.
    world.getSolverInfo().m_leastSquaresResidualThreshold = kSettledResidual;
    world.setGravity(gravity);
    // Sleeping bodies and statics keep their bounds; whatever moves one updates it (or wakes
    // the body), so Bullet need not refresh every bound every step.
    world.setForceUpdateAllAabbs(false);
    // Bullet consults the filter as pairs form, so it has to be in place before the first object
    // is added.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter);
}

// Components can outlive the world. Each registered one is taken out of Bullet and its world
// pointer cleared, so that its own destructor later returns early instead of reaching back into
// freed memory.
PhysicsWorld::Impl::~Impl() {
    // Constraints go before the bodies they join.
    for (Joint::Impl* j : jointRegistry) {
        takeOutOfSolver(*j);
        j->constraint.reset();
        j->own = j->other = nullptr;
        j->listIndex = -1;
        j->live = false;
        j->world = nullptr;
    }
    for (Rigidbody::Impl* b : bodyRegistry) {
        b->joints.clear();
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        b->live = false;
        b->dirty = false;
        b->colliders.clear();
        b->world = nullptr;
    }
    for (Collider::Impl* c : colliderRegistry) {
        // The broadphase handle exists only while the object is in the world. Colliders that are
        // pending or solid children of a body have none to remove.
        if (c->object && c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
        c->placement = Collider::Impl::Placement::None;
        c->body = nullptr;
        c->world = nullptr;
    }
}

// The registries have an index member of their own, apart from listIndex, so a collider can be
// registered and in a working list at once. pending and statics share listIndex, so a collider may
// be in only one of those two.
void PhysicsWorld::Impl::registerCollider(Collider::Impl& c) { pushIndexed(colliderRegistry, c, &Collider::Impl::registryIndex); }
void PhysicsWorld::Impl::unregisterCollider(Collider::Impl& c) { swapRemove(colliderRegistry, c, &Collider::Impl::registryIndex); }
void PhysicsWorld::Impl::registerBody(Rigidbody::Impl& b) { pushIndexed(bodyRegistry, b, &Rigidbody::Impl::registryIndex); }
void PhysicsWorld::Impl::unregisterBody(Rigidbody::Impl& b) { swapRemove(bodyRegistry, b, &Rigidbody::Impl::registryIndex); }

// Takes ownership until the end of a flush, by which time placements and rebuilds have moved the
// Bullet objects on to their new shapes.
void PhysicsWorld::Impl::retire(std::unique_ptr<btCollisionShape> shape) { retired.push_back(std::move(shape)); }

// Finds the nearest live body on the collider's own object or above it; bodies that are not live
// are passed over. Null means that the collider is static.
Rigidbody::Impl* PhysicsWorld::Impl::liveBodyFor(const Collider::Impl& c) const {
    for (const Transform* t = c.xform; t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->impl().live) return &rb->impl();
    return nullptr;
}

// Only queues the collider; flush decides whether it joins a body or becomes static. It must not
// be in a list already, because listIndex is overwritten.
void PhysicsWorld::Impl::activateCollider(Collider::Impl& c) {
    if (!c.world) {
        c.world = this;
        c.xform = &c.self.transform();
        registerCollider(c);
    }
    c.placement = Collider::Impl::Placement::Pending;
    pushIndexed(pending, c, &Collider::Impl::listIndex);
}

// Ends the placement and drops the collider's contacts. The shape and the registration stay, so
// activating it again is cheap.
void PhysicsWorld::Impl::deactivateCollider(Collider::Impl& c) {
    detach(c);
    c.placement = Collider::Impl::Placement::None;
    contacts->forget(c.self);
}

// Sends a placed collider through placement once more, keeping its contacts, unlike
// deactivateCollider.
void PhysicsWorld::Impl::replaceCollider(Collider::Impl& c) {
    detach(c);
    c.placement = Collider::Impl::Placement::Pending;
    pushIndexed(pending, c, &Collider::Impl::listIndex);
}

// Undoes whatever the present placement set up. A static collider or a trigger leaves Bullet at
// once, but a solid child's shape stays in its body until the rebuild queued here has run.
void PhysicsWorld::Impl::detach(Collider::Impl& c) {
    using P = Collider::Impl::Placement;
    switch (c.placement) {
        case P::None: break;
        case P::Pending: swapRemove(pending, c, &Collider::Impl::listIndex); break;
        case P::Static: removeStatic(c); break;
        case P::BodyChild:
        case P::BodyTrigger: {
            Rigidbody::Impl& b = *c.body;
            std::erase(b.colliders, &c);
            if (c.object && c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
            markRebuild(b);
            c.body = nullptr;
            c.childIndex = -1;
            break;
        }
    }
    c.placement = P::Pending;  // callers settle the final state
}

// A static object is never the active side of a pair, so pairs of sleepers against it cost
// nothing; for the one step after it appears or moves it is, so that it finds what rests in it.
void PhysicsWorld::Impl::awakenStatic(Collider::Impl& c) {
    c.object->forceActivationState(ACTIVE_TAG);
    c.object->setUserIndex2(Contacts::kAwake);
    if (std::find(wokenStatics.begin(), wokenStatics.end(), &c) == wokenStatics.end()) wokenStatics.push_back(&c);
}

// Runs at the start of a step, before new statics are placed, so each one is awake for one
// simulation and asleep from the next.
void PhysicsWorld::Impl::putStaticsToSleep() {
    for (Collider::Impl* c : wokenStatics) {
        c->object->forceActivationState(ISLAND_SLEEPING);
        c->object->setUserIndex2(0);
    }
    wokenStatics.clear();
}

void PhysicsWorld::Impl::removeStatic(Collider::Impl& c) {
    // The list holds plain pointers that putStaticsToSleep follows, so a removed collider must not
    // stay in it.
    std::erase(wokenStatics, &c);
    world.removeCollisionObject(c.object.get());
    swapRemove(statics, c, &Collider::Impl::listIndex);
}

// A collider with a live body at or above it only joins that body's list, and the rebuild does the
// rest. Any other becomes a static object. listIndex must be free, as flush and not this method
// clears it.
void PhysicsWorld::Impl::place(Collider::Impl& c) {
    c.ensureShape();
    if (Rigidbody::Impl* b = liveBodyFor(c)) {
        c.body = b;
        c.placement = c.isTrigger() ? Collider::Impl::Placement::BodyTrigger : Collider::Impl::Placement::BodyChild;
        b->colliders.push_back(&c);
        markRebuild(*b);
        return;
    }
    btCollisionObject& o = c.ownObject();
    o.setCollisionShape(c.shape.get());
    o.setWorldTransform(colliderPose(c.self));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    awakenStatic(c);
    // Bullet computes the bounds and finds the layers on entry, so shape, pose and flags come
    // first.
    world.addCollisionObject(&o, c.isTrigger() ? kStaticTrigger : kStatic, c.isTrigger() ? kStaticTriggerMask : kStaticMask);
    c.placement = Collider::Impl::Placement::Static;
    c.stamp = poseStamp(*c.xform);
    pushIndexed(statics, c, &Collider::Impl::listIndex);
}

// Gathers the live colliders that belong to b, depth first. An object with another live body ends
// the descent, since its whole subtree belongs to that body. All components are checked for one
// before any collider is taken, as a collider may precede the body in the list.
void PhysicsWorld::Impl::collectColliders(GameObject& object, Rigidbody::Impl& b, std::vector<Collider::Impl*>& out) const {
    for (const auto& comp : object.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->impl().live && &rb->impl() != &b) return;
    }
    for (const auto& comp : object.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->impl().live()) out.push_back(&c->impl());
    for (Transform* child : object.transform().children()) collectColliders(child->gameObject(), b, out);
}

// Takes over the colliders now but leaves entry into Bullet to the rebuild in the next flush.
void PhysicsWorld::Impl::activateBody(Rigidbody::Impl& b) {
    if (!b.world) {
        b.world = this;
        b.xform = &b.self.transform();
        registerBody(b);
    }
    b.live = true;
    pushIndexed(bodies, b, &Rigidbody::Impl::listIndex);
    // Colliders below it now belong to it: static ones, or ones an ancestor's body carried.
    std::vector<Collider::Impl*> found;
    collectColliders(b.self.gameObject(), b, found);
    for (Collider::Impl* c : found) {
        // Detaching goes by the old placement and owner, and queues a rebuild of that owner, so it
        // must come before the new ones are written.
        detach(*c);
        c->body = &b;
        c->placement = c->isTrigger() ? Collider::Impl::Placement::BodyTrigger : Collider::Impl::Placement::BodyChild;
        b.colliders.push_back(c);
    }
    markRebuild(b);
}

// Joints go first, while the body is still in the world. Their loop relies on unmakeJoint taking
// each one out of b.joints.
void PhysicsWorld::Impl::deactivateBody(Rigidbody::Impl& b) {
    while (!b.joints.empty()) unmakeJoint(*b.joints.back());
    if (b.inWorld) removeBody(b);
    b.live = false;
    swapRemove(bodies, b, &Rigidbody::Impl::listIndex);
    // The queue holds plain pointers, and the body may be about to be destroyed.
    if (b.dirty) {
        std::erase(rebuilds, &b);
        b.dirty = false;
    }
    // Its colliders fall back to an ancestor's body or become static.
    const std::vector<Collider::Impl*> orphans = std::move(b.colliders);
    b.colliders.clear();
    // These are only queued. As live is already false, liveBodyFor will pass this body over when
    // flush places them.
    for (Collider::Impl* c : orphans) {
        if (c->object && c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
        c->body = nullptr;
        c->childIndex = -1;
        c->placement = Collider::Impl::Placement::Pending;
        pushIndexed(pending, *c, &Collider::Impl::listIndex);
    }
}

// The dirty flag keeps a body from being queued twice, however many of its colliders change before
// the flush.
void PhysicsWorld::Impl::markRebuild(Rigidbody::Impl& b) {
    if (b.dirty || !b.live) return;
    b.dirty = true;
    rebuilds.push_back(&b);
}

// The layers are fixed on entry, so a change of mode or of solidity needs removeBody and then
// this. Joints return to the solver here, and the flag notes that waiting joints may now find
// their bodies.
void PhysicsWorld::Impl::addBody(Rigidbody::Impl& b) {
    world.addRigidBody(b.body.get(), b.group(), b.mask());
    b.inWorld = true;
    // Adding a body resets its gravity to the world's.
    b.applyGravity();
    for (Joint::Impl* j : b.joints) placeInSolver(*j);
    jointsMayBeMade = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody::Impl& b) {
    // Bullet must not solve a constraint whose body has left its world.
    for (Joint::Impl* j : b.joints) takeOutOfSolver(*j);
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// The order matters: placing colliders queues rebuilds, rebuilds replace shapes, only then can the
// retired shapes be freed, and joints come last because they need bodies already in the world.
void PhysicsWorld::Impl::flush() {
    if (!pending.empty()) {
        for (size_t i = 0; i < pending.size(); ++i) {
            Collider::Impl* c = pending[i];
            // place may file the collider under statics with this same index, so its place in
            // pending is given up first; the list itself is cleared afterwards.
            c->listIndex = -1;
            place(*c);
        }
        pending.clear();
    }
    for (size_t i = 0; i < rebuilds.size(); ++i) {
        Rigidbody::Impl* b = rebuilds[i];
        // Cleared before the work, so that a later change can queue the body again.
        b->dirty = false;
        if (b->live) rebuild(*b);
    }
    rebuilds.clear();
    retired.clear();
    makeWaitingJoints();
}

namespace {
// Works on the built shape, so the scale is already included. An unlisted type weighs 1.
float volumeOf(const btCollisionShape& shape) {
    constexpr float kPi = 3.14159265f;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const float r = c.getRadius();
            // A cylinder plus the two caps, which make one sphere; getHalfHeight leaves the caps
            // out. Radius 1 and half height 1 give pi * (2 + 4/3), about 10.5.
            return kPi * r * r * (2 * c.getHalfHeight() + 4.0f / 3.0f * r);
        }
        default: return 1;
    }
}

// Weights the collider centres by volume, so their offsets must be set first. Volumes 1 and 3 at x
// = 0 and x = 4 give x = 3.
btVector3 centreOfMass(const std::vector<Collider::Impl*>& solids) {
    if (solids.empty()) return btVector3(0, 0, 0);
    if (solids.size() == 1) return solids[0]->offset.getOrigin();
    btVector3 sum(0, 0, 0);
    float total = 0;
    for (const Collider::Impl* c : solids) {
        // The floor keeps the total above zero: a box at the smallest extents has a volume of only
        // about 8e-12.
        const float w = std::max(volumeOf(*c->shape), 1e-9f);
        sum += c->offset.getOrigin() * w;
        total += w;
    }
    return sum / total;
}
}  // namespace

// Derives everything about the body from its collider list: shapes, offsets, centre of mass,
// collision shape, mode and layers. It leaves the world first and enters again at the end, since
// Bullet keeps data taken from the old shape.
void PhysicsWorld::Impl::rebuild(Rigidbody::Impl& b) {
    using P = Collider::Impl::Placement;
    if (b.inWorld) removeBody(b);
    btRigidBody& body = *b.body;
    const Transform& bt = *b.xform;
    const btTransform bodyPose = worldPose(bt);
    const btTransform toBody = bodyPose.inverse();

    std::vector<Collider::Impl*> solids;
    for (Collider::Impl* c : b.colliders) {
        c->ensureShape();
        // On the body's own object the offset is its scaled centre, exactly.
        const bool own = &c->self.gameObject() == &b.self.gameObject();
        c->offset = own ? btTransform(btMatrix3x3::getIdentity(), toBt(colliderCenter(c->self) * bt.lossyScale()))
                        : toBody * colliderPose(c->self);
        if (c->placement == P::BodyChild) solids.push_back(c);
    }
    b.hasChildOffsets = false;
    b.com = centreOfMass(solids);
    // One collider on the body's own object (a ball, a limb's capsule) is the body's shape itself.
    const bool single = solids.size() == 1 && &solids[0]->self.gameObject() == &b.self.gameObject();
    // A single solid on the body's own object has no rotation of its own, and com equals its
    // offset, so it sits exactly at Bullet's origin. One on a child object may be turned and needs
    // a compound to hold its offset.
    if (solids.empty()) {
        body.setCollisionShape(b.inertiaProxy.get());
    } else if (single) {
        solids[0]->childIndex = -1;
        body.setCollisionShape(solids[0]->shape.get());
    } else {
        // With more than eight children the compound keeps a bounding tree over them.
        b.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
        for (Collider::Impl* c : solids) {
            // The count before adding is the index the new child gets; colliderOf and
            // syncChildOffsets depend on it.
            c->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(b.fromCom(c->offset), c->shape.get());
        }
        body.setCollisionShape(b.compound.get());
    }
    body.setUserPointer(solids.empty() ? nullptr : &solids[0]->self);
    // Colliders on child objects can move against the body. Their stamps stop at the body, so its
    // own movement does not count as theirs.
    for (Collider::Impl* c : b.colliders) {
        if (&c->self.gameObject() == &b.self.gameObject()) continue;
        c->stamp = poseStamp(*c->xform, &bt);
        b.hasChildOffsets = true;
    }

    // The pose needs the new com, the mode needs pose and shape, and the layers chosen in addBody
    // need the mode.
    b.setPoseFromTransform();
    b.applyMode();
    b.applyCcd();
    addBody(b);
    btVector3 centre;
    body.getCollisionShape()->getBoundingSphere(centre, b.reach);
    // Bounding radius plus the distance of its centre, so a sphere of this size around the body's
    // origin holds the shape: a radius of 1 centred 0.5 away gives 1.5.
    b.reach += centre.length();

    for (Collider::Impl* c : b.colliders) {
        if (c->placement != P::BodyTrigger) continue;
        btCollisionObject& o = c->ownObject();
        // A trigger may still be in the world from an earlier rebuild, and adding an object twice
        // is not allowed.
        if (o.getBroadphaseHandle()) world.removeCollisionObject(&o);
        o.setCollisionShape(c->shape.get());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
        o.setUserIndex2(Contacts::kAwake);  // Bullet steps it every time
        // A trigger usually overlaps its own body and must not report it.
        o.setIgnoreCollisionCheck(&body, true);
        world.addCollisionObject(&o, kBodyTrigger, kBodyTriggerMask);
    }
    b.hasFollowers = std::any_of(b.colliders.begin(), b.colliders.end(), [](const Collider::Impl* c) { return c->placement == P::BodyTrigger; });
    b.updateFollowers();
    if (b.dynamic()) body.activate(true);
}

// Changes the mode without building shapes anew. Leaving and entering the world makes Bullet take
// the new layers, and the body starts from its transform at rest.
void PhysicsWorld::Impl::refreshMode(Rigidbody::Impl& b) {
    if (!b.inWorld || b.dirty) return;  // a pending rebuild applies the mode
    figureChanged(b);
    removeBody(b);
    b.setPoseFromTransform();
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.applyMode();
    b.applyCcd();
    addBody(b);
    b.updateFollowers();
}

// Unlike refreshMode this keeps the velocity, so a dynamic body placed elsewhere goes on moving as
// it did.
void PhysicsWorld::Impl::teleport(Rigidbody::Impl& b) {
    b.setPoseFromTransform();
    b.body->activate(true);
    b.updateFollowers();
}

// Bullet takes a kinematic body's velocity for a step from its pose before the step to the new
// one; a jump has both at the new pose, so it moves nothing it lands on.
void PhysicsWorld::Impl::applyTeleports() {
    // The entries are references and not plain pointers, as a body may be gone by now. A body that
    // is no longer kinematic is skipped and left to syncBeforeStep.
    for (const Ref<Rigidbody>& r : teleported) {
        Rigidbody* rb = r.get();
        if (!rb || !rb->isKinematic()) continue;
        Rigidbody::Impl& b = rb->impl();
        if (b.world != this || !b.inWorld || b.dirty) continue;  // a rebuild starts at rest anyway
        b.setPoseFromTransform();
        b.updateFollowers();
        b.stillSteps = 0;
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    teleported.clear();
}

bool PhysicsWorld::Impl::shapesStale(const Rigidbody::Impl& b) const {
    for (const Collider::Impl* c : b.colliders)
        if (c->xform->lossyScale() != c->shapeScale) return true;
    return false;
}

// Updates the offsets of colliders whose objects moved relative to the body. The centre of mass
// and the inertia stay as the last rebuild set them.
void PhysicsWorld::Impl::syncChildOffsets(Rigidbody::Impl& b) {
    using P = Collider::Impl::Placement;
    const Transform& bt = *b.xform;
    bool moved = false;
    btTransform toBody;
    for (Collider::Impl* c : b.colliders) {
        if (&c->self.gameObject() == &b.self.gameObject()) continue;
        const uint64_t s = poseStamp(*c->xform, &bt);
        if (s == c->stamp) continue;
        // Inverted once, and only if some collider did move.
        if (!moved) toBody = worldPose(bt).inverse();
        moved = true;
        c->stamp = s;
        c->offset = toBody * colliderPose(c->self);
        if (c->placement == P::BodyChild && b.compound && c->childIndex >= 0)
            b.compound->updateChildTransform(c->childIndex, b.fromCom(c->offset), true);
    }
    if (!moved) return;
    b.updateFollowers();
    if (b.dynamic()) b.body->activate(true);
}

// A static that moved is repositioned in place; one whose scale changed goes back to pending,
// which is why step flushes again after this.
void PhysicsWorld::Impl::syncStatics() {
    for (size_t i = 0; i < statics.size(); ++i) {
        Collider::Impl& c = *statics[i];
        const uint64_t s = poseStamp(*c.xform);
        if (s == c.stamp) continue;
        c.stamp = s;
        if (c.xform->lossyScale() != c.shapeScale) {
            // A new size: the object goes through placement again.
            replaceCollider(c);
            // Removal puts another collider into this slot, so the slot is visited again. At i = 0
            // the unsigned value wraps and the ++i brings it back to 0.
            --i;
            continue;
        }
        c.object->setWorldTransform(colliderPose(c.self));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        // Bounds are not refreshed every step, so a moved static would otherwise still be found at
        // its old place.
        world.updateSingleAabb(c.object.get());
        awakenStatic(c);
    }
}

// Carries scene changes into Bullet and lists the active bodies in awake for writeBack. A changed
// stamp means that something other than the last writeBack moved the transform: a kinematic body
// then follows it, a dynamic one jumps to it.
void PhysicsWorld::Impl::syncBeforeStep(float dt) {
    awake.clear();
    // A moved body's shapes are rebuilt when a scale up its chain changed; with no scale
    // written anywhere since the last step there is nothing to look for.
    const bool scalesChanged = Transform::scaleChanges() != scaleChangesSeen;
    scaleChangesSeen = Transform::scaleChanges();
    decideFigures();
    const size_t n = bodies.size();
    for (size_t i = 0; i < n; ++i) {
        // Most bodies sleep and only their pose stamp is read: fetch ahead, it is all misses.
        if (i + 8 < n) __builtin_prefetch(bodies[i + 8]);
        if (i + 4 < n) {
            __builtin_prefetch(bodies[i + 4]->xform);
            __builtin_prefetch(reinterpret_cast<const char*>(bodies[i + 4]->body.get()) + 192);
        }
        Rigidbody::Impl& b = *bodies[i];
        const Transform& t = *b.xform;
        // A root's stamp is its version; re-parenting moves the version, and the full stamp then
        // takes over with the new depth.
        const uint64_t s = b.depth == 0 ? t.version() : poseStamp(t);
        b.movedThisStep = false;
        if (s != b.stamp) {
            if (scalesChanged && shapesStale(b)) {
                rebuild(b);
            } else if (b.kinematic()) {
                followBones(b, b.bodyPose(worldPose(t)));
                // After a root gains a parent, s is still the short stamp while the depth is new,
                // so the next step sees one more difference and then settles.
                b.stamp = s;
                b.depth = depthOf(t);
                b.updateFollowers();
                b.stillSteps = 0;
                if (!b.parked && !b.body->isActive()) b.body->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                teleport(b);
            }
        } else if (b.kinematic() && ++b.stillSteps == kStillStepsBeforeSleep) {
            // Still for a whole step, so its velocity is zero: Bullet leaves it alone until it
            // moves again, and it stops waking and pushing on whatever rests against it.
            b.body->forceActivationState(ISLAND_SLEEPING);
        }
        if (b.kinematic())
            noteInFigure(b);
        else if (b.figure >= 0 && !b.joints.empty())
            figures[static_cast<size_t>(b.figure)].dynamic = true;
        if (b.hasChildOffsets) syncChildOffsets(b);
        btRigidBody& body = *b.body;
        const bool before = b.stepped;
        // Only a change from asleep to awake is reported to contacts; falling asleep is not.
        b.stepped = body.isActive();
        if (b.stepped != before) contacts->someoneWoke |= b.stepped;
        const int flag = b.stepped ? Contacts::kAwake : 0;
        // The flag is mirrored on our side, so Bullet's object is written only when it changes.
        if (b.awakeFlag != flag) {
            b.awakeFlag = flag;
            body.setUserIndex2(flag);
        }
        if (!b.wasActive()) continue;
        awake.push_back(&b);
        // Bullet's sleep timer is one for all bodies; a shorter delay runs it out early.
        if (b.sleepDelay < gDeactivationTime && body.getDeactivationTime() >= b.sleepDelay)
            body.setDeactivationTime(gDeactivationTime);
        // Drag takes the share drag * dt off the velocity: 0.5 at dt 0.02 leaves 0.99 of it. The
        // floor stops strong drag from reversing the motion, as 60 at 0.02 would give -0.2.
        const float linear = std::max(0.0f, 1 - b.self.drag * dt);
        const float angular = std::max(0.0f, 1 - b.self.angularDrag * dt);
        if (linear != 1) body.setLinearVelocity(body.getLinearVelocity() * linear);
        if (angular != 1) body.setAngularVelocity(body.getAngularVelocity() * angular);
        // Taken after drag, so it is the velocity with which the body enters the solver.
        b.preStepVelocity = toVec(body.getLinearVelocity());
    }
}

// Copies simulated poses to the transforms, converting from centre of mass to object. Roots are
// written at once and deeper bodies afterwards in order of depth. Storing the new stamp marks the
// change as our own; otherwise the next step would treat it as a teleport.
void PhysicsWorld::Impl::writeBack(const std::vector<Rigidbody::Impl*>& moved) {
    // Parents before children, so a child's world pose is written against its parent's new one.
    deepWriteBacks.clear();
    for (Rigidbody::Impl* b : moved) {
        // A body that did not move keeps its transform, so the bodies below it (a figure's
        // limbs under its root) are not taken for teleported and woken.
        if (b->body->getLinearVelocity().isZero() && b->body->getAngularVelocity().isZero()) continue;
        if (b->depth > 0) {
            deepWriteBacks.push_back(b);
            continue;
        }
        const btTransform pose = b->objectPose(b->body->getWorldTransform());
        Transform& t = *b->xform;
        RenderPose::placeStepped(t, toVec(pose.getOrigin()), toQuat(pose.getRotation()));
        b->stamp = poseStamp(t);
        b->updateFollowers();
    }
    if (deepWriteBacks.empty()) return;
    // By depth, then by place in the body list: the same order every time, and unlike a stable
    // sort, no buffer to allocate.
    std::sort(deepWriteBacks.begin(), deepWriteBacks.end(), [](const Rigidbody::Impl* x, const Rigidbody::Impl* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->listIndex < y->listIndex;
    });
    for (Rigidbody::Impl* b : deepWriteBacks) {
        const btTransform pose = b->objectPose(b->body->getWorldTransform());
        RenderPose::placeStepped(*b->xform, toVec(pose.getOrigin()), toQuat(pose.getRotation()));
        b->updateFollowers();
    }
    // A deep stamp includes the versions of all ancestors, so it is taken only after every pose
    // has been written.
    for (Rigidbody::Impl* b : deepWriteBacks) b->stamp = poseStamp(*b->xform);
}

// ---- PhysicsWorld ----

namespace {
// Adds up over all worlds stepped on this thread; librarySeconds called from another thread reads
// that thread's own count.
thread_local double gLibrarySeconds = 0;  // on the thread that steps the worlds
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Runs one fixed step: scene changes go into Bullet, Bullet simulates, poses come back, and
// contact handlers run last.
void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.putStaticsToSleep();
    w.flush();
    w.syncStatics();
    // Places the statics that syncStatics sent back because of a new size.
    w.flush();
    w.applyTeleports();
    w.syncBeforeStep(dt);
    const auto start = std::chrono::steady_clock::now();
    // With one substep allowed and the fixed step equal to dt, each call simulates exactly one
    // step of dt and leaves no remainder to interpolate.
    w.world.stepSimulation(dt, 1, dt);
    gLibrarySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    w.writeBack(w.awake);
    // Bodies gathered in woken were not in the awake list, so their poses are written back
    // separately before any handler runs.
    w.contacts->collect(w.dispatcher, w.woken);
    w.writeBack(w.woken);
    // The handlers below may destroy bodies: no pointer to one outlives the step.
    for (Rigidbody::Impl* b : w.woken) b->wokenInStep = false;
    w.woken.clear();
    // Handlers see final poses and empty working lists, so they can change the scene freely; what
    // they queue is handled in the next step.
    w.contacts->dispatch();
}

Vec3 PhysicsWorld::gravity() const { return toVec(impl_->gravity); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::constraintCount() const { return impl_->madeJoints; }
double PhysicsWorld::librarySeconds() { return gLibrarySeconds; }

}  // namespace engine
