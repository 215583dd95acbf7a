// Private to the physics module: the Bullet side of bodies, colliders and the world.
//
// Ownership: a Rigidbody owns its btRigidBody (and, when it needs one, its compound shape);
// a Collider owns its shape and, when it is static or a trigger riding on a body, its own
// btCollisionObject. The world owns nothing of theirs; it keeps lists of what is placed in it.
//
// Placement is lazy: becoming live, a shape change or a body appearing or leaving puts a
// collider on the pending list and marks its body for a rebuild; `flush()` settles both before
// every step and every query, so a burst of changes (a clone with several colliders) costs one
// rebuild. Leaving the world is immediate.
//
// Every Bullet collision object's user pointer, and every collider shape's, is its Collider.
#pragma once

#include "engine/Joints.h"
#include "engine/Physics.h"
#include "engine/PhysicsCapsuleContacts.h"
#include "engine/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

namespace physics {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) {
    Quat out;
    out.x = q.x();
    out.y = q.y();
    out.z = q.z();
    out.w = q.w();
    return out;
}

// Collision filter groups. Masks leave out only pairs that can neither respond nor raise an
// event (static with static, kinematic with static or kinematic solids); layers never filter
// contacts. Kinematic bodies must not get Bullet's default filter (see PhysicsWorld.cpp).
enum Group : int {
    kDynamic = btBroadphaseProxy::DefaultFilter,
    kStatic = btBroadphaseProxy::StaticFilter,
    kKinematic = btBroadphaseProxy::KinematicFilter,
    kStaticTrigger = btBroadphaseProxy::SensorTrigger,
    kBodyTrigger = btBroadphaseProxy::CharacterFilter,  // a trigger collider riding on a body
};
inline constexpr int kAll = btBroadphaseProxy::AllFilter;
inline constexpr int kDynamicMask = kAll;
inline constexpr int kKinematicMask = kAll & ~(kStatic | kKinematic);
inline constexpr int kStaticMask = kDynamic | kBodyTrigger;
inline constexpr int kStaticTriggerMask = kDynamic | kKinematic | kBodyTrigger;
inline constexpr int kBodyTriggerMask = kAll;

// A stamp of a transform's world pose: changes whenever the transform or an ancestor is
// written or re-parented. `stop` ends the walk (exclusive): the pose relative to that ancestor.
uint64_t poseStamp(const Transform& t, const Transform* stop = nullptr);
int depthOf(const Transform& t);

btTransform worldPose(const Transform& t);
// The collider's shape frame in world space: its object's pose moved by its scaled centre.
btTransform colliderPose(const Collider& c);
Vec3 colliderCenter(const Collider& c);
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const Vec3& lossyScale);

// The collider a contact point or ray hit refers to: the object's own collider, or for a
// compound body the child's.
Collider* colliderOf(const btCollisionObject* object, int childIndex);

// Lists of pointers whose items know their own place (`index`): O(1) removal, order not kept.
template <class T>
void swapRemove(std::vector<T*>& list, T& item, int T::*index) {
    const int i = item.*index;
    if (i < 0) return;
    T* last = list.back();
    list[static_cast<size_t>(i)] = last;
    last->*index = i;
    list.pop_back();
    item.*index = -1;
}

template <class T>
void pushIndexed(std::vector<T*>& list, T& item, int T::*index) {
    item.*index = static_cast<int>(list.size());
    list.push_back(&item);
}

// The kinematic pose source Bullet reads at the start of each step.
struct KinematicMotion final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace physics

struct Collider::Impl {
    enum class Placement { None, Pending, Static, BodyChild, BodyTrigger };

    explicit Impl(Collider& owner) : self(owner) {}
    ~Impl();

    Collider& self;
    Transform* xform = nullptr;           // the object's transform, set on first activation
    PhysicsWorld::Impl* world = nullptr;  // set on first activation; cleared if the world goes first
    int registryIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{0};
    std::unique_ptr<btCollisionObject> object;  // static collider or body trigger
    Placement placement = Placement::None;
    Rigidbody::Impl* body = nullptr;   // BodyChild, BodyTrigger
    int childIndex = -1;               // in the body's compound shape
    btTransform offset = btTransform::getIdentity();  // shape frame relative to the body
    uint64_t stamp = 0;                // pose stamp (relative to the body for its children)
    int listIndex = -1;                // in the world's statics or pending list

    bool live() const { return placement != Placement::None; }
    bool isTrigger() const { return self.trigger_; }
    // Builds the shape for the current scale if it is missing or stale; true if it changed.
    bool ensureShape();
    btCollisionObject& ownObject();
};

struct Rigidbody::Impl {
    explicit Impl(Rigidbody& owner);
    ~Impl();

    // Read by the per-step loops for every body, asleep or not: kept together.
    Rigidbody& self;
    Transform* xform = nullptr;  // the object's transform, set on first activation
    std::unique_ptr<btRigidBody> body;
    uint64_t stamp = 0;          // pose stamp of the transform when the body last matched it
    int depth = 0;
    bool isKinematic = false;    // mirror of the component's flag
    bool stepped = false;        // awake at the start of the current step: Bullet moves or pushes it
    int stillSteps = 0;          // kinematic: steps since its pose last changed
    // A kinematic limb of a figure nothing can touch sits out of Bullet's step (Figure below):
    // asleep there, with Bullet's pose and bounds allowed to lag `motion.pose` (`behind`).
    int figure = -1;                     // slot in the world's figures, by root object
    const Transform* figureRoot = nullptr;
    bool parked = false;
    bool behind = false;
    bool movedThisStep = false;
    btTransform previousPose = btTransform::getIdentity();  // `motion.pose` a step before
    float reach = 0;             // radius about the body's origin that holds its shapes
    bool hasChildOffsets = false;  // colliders on descendants: their poses are watched
    bool hasFollowers = false;   // trigger colliders riding on it
    bool wokenInStep = false;    // on the world's `woken` list
    bool live = false;
    bool inWorld = false;
    bool dirty = false;          // on the world's rebuild list
    int awakeFlag = -1;          // the value last given to the body's user index 2
    int listIndex = -1;          // in the world's body list
    Vec3 preStepVelocity{0};
    float sleepDelay = 2;        // seconds below the sleep thresholds before it may sleep
    // Bodies joined to each other, directly or through other bodies, share a non-zero
    // articulation: the limbs of one figure. They never touch each other.
    int articulation = 0;
    // The centre of mass in the object's frame (rotation, no scale): the volume-weighted centre of
    // its solid colliders. Bullet's body frame is the object's frame moved there, so a limb whose
    // bone origin sits at its joint still swings about its middle.
    btVector3 com{0, 0, 0};

    PhysicsWorld::Impl* world = nullptr;
    int registryIndex = -1;
    physics::KinematicMotion motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> inertiaProxy;  // shape of a body without solid colliders
    std::vector<Collider::Impl*> colliders;
    std::vector<Joint::Impl*> joints;  // made joints on either side of this body

    bool kinematic() const { return isKinematic; }
    bool dynamic() const { return !isKinematic; }
    bool wasActive() const { return dynamic() && stepped; }  // a dynamic body awake at the start of the step
    int group() const;
    int mask() const;
    bool hasSolidShape() const;
    // Flags, mass, inertia and activation for the current mode and mass; the body is out of
    // the world while this runs.
    void applyMode();
    void applyGravity();
    void applyCcd();
    void setPoseFromTransform();
    void updateFollowers();
    // Object frame <-> Bullet's body frame (at the centre of mass).
    btTransform bodyPose(const btTransform& objectPose) const;
    btTransform objectPose(const btTransform& bodyPose) const;
    // A collider's offset from the object frame, turned into an offset from the body frame.
    btTransform fromCom(const btTransform& offset) const;
};

struct Joint::Impl {
    explicit Impl(Joint& owner) : self(owner) {}
    ~Impl();

    Joint& self;
    PhysicsWorld::Impl* world = nullptr;  // set on first activation; cleared if the world goes first
    int registryIndex = -1;
    int listIndex = -1;                   // in the world's waiting list
    bool live = false;
    // While made:
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody::Impl* own = nullptr;       // Bullet's body B
    Rigidbody::Impl* other = nullptr;     // the connected body: Bullet's body A
    bool inSolver = false;                // added to the Bullet world

    bool made() const { return constraint != nullptr; }
};

// Bullet's world with one cost taken out: Bullet predicts every dynamic body's next pose every
// step, asleep or not, and a match leaves many bodies asleep (the balls lying about, figures
// that fell). A sleeping body has no velocity, gravity or force, so its prediction would be
// its pose; it keeps the one it has.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

// Both proxies are bodies of one jointed group (their user index 3, when positive).
bool sameArticulation(const btBroadphaseProxy* a, const btBroadphaseProxy* b);

// The kinematic bodies under one root object: a figure standing or walking on its animation.
// Bullet would refresh every limb's bounds and velocity every step; while no dynamic body or
// trigger is within reach of the figure, its limbs sit out of the step instead, their poses
// kept, and they are handed back to Bullet (velocities and bounds as if they had stayed) when
// something comes near, or caught up at once for a query that passes by.
struct Figure {
    const Transform* root = nullptr;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // bounds of its kinematic bodies at the last step
    int kinematic = 0;                    // kinematic bodies seen at the last step
    int moving = 0;                       // ...and how many of them moved
    bool dynamic = false;                 // a dynamic body jointed among them
    bool changed = false;                 // a body was rebuilt or switched since
    bool parked = false;                  // out of the step now
    int layer = -1;                       // its bodies' layer; -1 when they differ
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    physics::ContactRoutines routines;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    btVector3 gravity{0, -9.81f, 0};

    // Which layers may touch which: bit b of layerMasks[a] says layer a meets layer b.
    struct LayerFilter final : btOverlapFilterCallback {
        uint32_t layerMasks[32];
        LayerFilter();
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
        // Whether a collider on `layer` (-1: any) may meet the object behind `other`.
        bool layerMeets(int layer, const btBroadphaseProxy* other) const;
    };
    LayerFilter layerFilter;

    std::vector<Rigidbody::Impl*> bodies;       // live bodies
    std::vector<Collider::Impl*> statics;       // static colliders in the world
    std::vector<Collider::Impl*> pending;       // live colliders waiting for placement
    std::vector<Rigidbody::Impl*> rebuilds;     // bodies whose shape or colliders changed
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // may still be in a compound
    // Everything that has a pointer to this world, so it can be told when the world goes.
    std::vector<Collider::Impl*> colliderRegistry;
    std::vector<Rigidbody::Impl*> bodyRegistry;
    std::vector<Joint::Impl*> jointRegistry;
    std::vector<Joint::Impl*> waitingJoints;   // live joints not made yet
    std::vector<Figure> figures;
    bool jointsMayBeMade = false;              // something joints wait for has changed
    int madeJoints = 0;
    int lastArticulation = 0;
    uint64_t scaleChangesSeen = ~0ull;  // Transform::scaleChanges() at the last sync

    // Per-step scratch, kept to avoid allocations.
    std::vector<Rigidbody::Impl*> awake;        // dynamic bodies awake at the start of the step
    std::vector<Rigidbody::Impl*> woken;        // dynamic bodies Bullet woke during the step
    std::vector<Ref<Rigidbody>> teleported;     // kinematic bodies jumped since the last step
    std::vector<Rigidbody::Impl*> deepWriteBacks;
    std::vector<Collider::Impl*> wokenStatics;  // awake for this step: they appeared or moved

    struct Contacts;
    std::unique_ptr<Contacts> contacts;

    void registerCollider(Collider::Impl& c);
    void unregisterCollider(Collider::Impl& c);
    void registerBody(Rigidbody::Impl& b);
    void unregisterBody(Rigidbody::Impl& b);

    // Placement.
    void activateCollider(Collider::Impl& c);
    void deactivateCollider(Collider::Impl& c);
    void replaceCollider(Collider::Impl& c);  // after a shape or trigger change
    void activateBody(Rigidbody::Impl& b);
    void deactivateBody(Rigidbody::Impl& b);
    void markRebuild(Rigidbody::Impl& b);
    void activateJoint(Joint::Impl& j);
    void deactivateJoint(Joint::Impl& j);
    void refreshMode(Rigidbody::Impl& b);  // after a kinematic switch: out, new mode, back in
    void flush();

    // Figures out of the step (PhysicsReach.cpp).
    void decideFigures();
    void followBones(Rigidbody::Impl& b, const btTransform& pose);
    void noteInFigure(Rigidbody::Impl& b);
    int figureSlot(const Transform* root);
    void figureChanged(const Rigidbody::Impl& b);
    void catchUp(int figure);                                  // before a query reads its limbs
    void catchUpAlong(const btVector3& from, const btVector3& to);  // the figures a ray passes

    // Step phases.
    void applyTeleports();
    void syncBeforeStep(float dt);
    void writeBack(const std::vector<Rigidbody::Impl*>& moved);
    void syncStatics();
    void putStaticsToSleep();

    void retire(std::unique_ptr<btCollisionShape> shape);

private:
    void detach(Collider::Impl& c);
    void place(Collider::Impl& c);
    void rebuild(Rigidbody::Impl& b);
    void addBody(Rigidbody::Impl& b);
    void removeBody(Rigidbody::Impl& b);
    void removeStatic(Collider::Impl& c);
    void awakenStatic(Collider::Impl& c);
    Rigidbody::Impl* liveBodyFor(const Collider::Impl& c) const;
    void collectColliders(GameObject& object, Rigidbody::Impl& b, std::vector<Collider::Impl*>& out) const;
    void teleport(Rigidbody::Impl& b);
    bool shapesStale(const Rigidbody::Impl& b) const;
    void syncChildOffsets(Rigidbody::Impl& b);
    // Joints.
    void makeWaitingJoints();
    bool makeJoint(Joint::Impl& j);
    void joinArticulations(Rigidbody::Impl& a, Rigidbody::Impl& b);
    void unmakeJoint(Joint::Impl& j);      // frees the constraint; a live joint waits again
    void placeInSolver(Joint::Impl& j);   // in Bullet's world iff both bodies are and one is dynamic
    void takeOutOfSolver(Joint::Impl& j);
};

}  // namespace engine
