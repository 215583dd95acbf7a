// Rigid bodies, colliders, contacts and ray casts, on Bullet.
//
// One physics world per scene, gravity (0, -9.81, 0), stepped once per fixed tick of 0.02 s.
// A collider with no Rigidbody on its object or an ancestor is static. A body's pose is its
// scene object's: a kinematic body follows its transform every step; writing the transform
// of a dynamic body teleports it before the next step; after a step dynamic bodies write their
// pose back. Drag follows v <- v * max(0, 1 - drag * dt) per step (Bullet's damping is off).
//
// Events: trigger enter when a collider first overlaps a trigger (at least one side has a
// body), collision enter when two solid colliders first touch and at least one side is a
// dynamic body. Both sides are told. Contacts are collected after the step, diffed against the
// previous step's pairs and only then dispatched: no game code runs inside Bullet.
// Every Bullet object carries one back-pointer to its Collider; physics knows no game class.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Rigidbody;
class Collider;
class Scene;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // pointing from the other collider towards this one
};

// What a collision-enter handler is told about the other side.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object (the one carrying its collider)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // may be null (static)
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
    Transform& transform() const { return gameObject->transform(); }
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);    // immediate; the pose is kept
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);   // immediate
    // Below these speeds (m/s, rad/s) for `sleepDelay` seconds a body falls asleep (default
    // 0.8 and 1, for two seconds). A body in a jointed group falls asleep with its whole group.
    void setSleepThresholds(float linear, float angular);
    void setSleepDelay(float seconds);
    // Continuous collision detection for small fast bodies (on by default for spheres).
    void setContinuousCollision(bool on);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 position() const;  // the body's position (the transform's, between steps)
    Quat rotation() const;
    void setPosition(const Vec3& p);  // teleport
    void addForce(const Vec3& v, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localV, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& v, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;
    void wakeUp();

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

protected:
    void engineActivate() override;
    void engineDeactivate() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool ccd_ = true;
    std::unique_ptr<Impl> impl_;
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds of the shape.
    struct Bounds { Vec3 center{0}; Vec3 extents{0}; };
    Bounds bounds() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

protected:
    Collider();
    void engineActivate() override;
    void engineDeactivate() override;
    void shapeChanged();  // rebuild after a size change

private:
    friend class PhysicsWorld;
    bool trigger_ = false;
    std::unique_ptr<Impl> impl_;
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c);

private:
    float radius_ = 0.5f;
    Vec3 center_{0};
};

class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(const Vec3& s);
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c);

private:
    Vec3 size_{1};
    Vec3 center_{0};
};

// A capsule along the local axis `direction` (0 = x, 1 = y, 2 = z); `height` includes the caps.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    Vec3 center() const { return center_; }
    void set(float radius, float height, int direction = 1, const Vec3& center = Vec3(0));

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    Vec3 center_{0};
};

// Stand-ins for the particle-physics package's components on the balls: inert markers that
// only exist to be removed when a ball freezes.
class ParticleCollider final : public Component {};
class ParticleRigidbody final : public Component {};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: drag, kinematic and teleport sync, Bullet step, pose write-back, then the
    // trigger-enter and collision-enter events are dispatched (triggers first).
    void step(float dt);

    // The closest hit; with `ignoring`, none of that body's own colliders count (a ball's
    // sweep from where it was to where it is).
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                      uint32_t layerMask = Layers::DefaultRaycastMask,
                                      const Rigidbody* ignoring = nullptr) const;
    // Sorted by distance.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       uint32_t layerMask = Layers::DefaultRaycastMask) const;

    Vec3 gravity() const;
    int bodyCount() const;
    int constraintCount() const;  // joints made into Bullet constraints right now
    // Wall seconds spent inside Bullet's own step by every world this thread stepped so far: what
    // the physics library costs a benchmark, apart from the engine around it.
    static double librarySeconds();

    // Colliders on layers `a` and `b` never touch (no response, no contact or trigger event).
    // Read when a pair first overlaps: set it while the scene is built.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Queries on the current scene's world.
class Physics {
public:
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                             uint32_t layerMask = Layers::DefaultRaycastMask,
                                             const Rigidbody* ignoring = nullptr);
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = Layers::DefaultRaycastMask);
    // Moves `t` to `position` as a jump, not a motion: every kinematic body on it or below it
    // arrives there at the next step with zero velocity, so whatever lies there is not struck.
    // (A plain position write moves a kinematic body at the speed that covers the distance in
    // one step.) Dynamic bodies teleport as on any transform write, keeping their velocities.
    static void teleport(Transform& t, const Vec3& position);
};

}  // namespace engine
