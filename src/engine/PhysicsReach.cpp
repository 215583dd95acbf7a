// Figures out of Bullet's step. Bullet refreshes the bounds and the velocity of every awake
// kinematic body every step, and a figure standing or walking on its animation has a dozen of
// them, moving every step. While no dynamic body or trigger comes within reach of a figure (the
// kinematic bodies under one root object), its bodies sit asleep in Bullet instead, their poses
// kept here (`motion.pose`, and the one before it); nothing can touch them, so nothing in
// Bullet needs them. When something comes near they return to the step as if they had stayed
// (Bullet's pose the last step's, so that it derives the same velocity), and a query that
// passes by (a ray, a joint angle) first catches the figure up to its poses of this step.
#include "engine/PhysicsInternal.h"

#include "engine/GameObject.h"

#include <limits>

namespace engine {

using namespace physics;

namespace {

// How near, past the bounds the figure had at the last step, a dynamic body or trigger may be
// before the bodies return: more than a fast ball flies in a step, plus Bullet's fattened bounds.
constexpr float kReach = 1.5f;
constexpr int kUnseen = -2;
constexpr int kStillStepsBeforeSleep = 2;  // as the world's kinematic bodies

const Transform* rootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return r;
}

int figureOf(const btBroadphaseProxy* p) {
    const Collider* c = colliderOf(static_cast<const btCollisionObject*>(p->m_clientObject), -1);
    const Rigidbody::Impl* body = c ? c->impl().body : nullptr;
    return body ? body->figure : -1;
}

// Finds whether anything a kinematic body can touch, other than the figure's own, has its
// bounds in a box.
struct AnyoneWithin final : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl::LayerFilter& filter;
    int layer;
    int figure;
    bool found = false;
    AnyoneWithin(const PhysicsWorld::Impl::LayerFilter& f, int figureLayer, int self) : filter(f), layer(figureLayer), figure(self) {}
    bool process(const btBroadphaseProxy* p) override {
        if (found) return false;
        if ((p->m_collisionFilterGroup & kKinematicMask) == 0 || (p->m_collisionFilterMask & kKinematic) == 0) return true;
        found = filter.layerMeets(layer, p) && figureOf(p) != figure;
        return !found;
    }
};

void setBulletPose(btRigidBody& body, const btTransform& pose) {
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
}

}  // namespace

void PhysicsWorld::Impl::decideFigures() {
    const btVector3 reach(kReach, kReach, kReach);
    for (size_t i = 0; i < figures.size(); ++i) {
        Figure& f = figures[i];
        bool park = false;
        // A figure that stood still is asleep in Bullet anyway.
        if (f.moving > 0 && !f.dynamic && !f.changed) {
            AnyoneWithin near(layerFilter, f.layer, static_cast<int>(i));
            broadphase.aabbTest(f.lo - reach, f.hi + reach, near);
            park = !near.found;
        }
        // A slot whose bodies are all gone is free for the next root.
        const Transform* root = f.kinematic > 0 ? f.root : nullptr;
        f = Figure{};
        f.root = root;
        f.parked = park;
        f.layer = kUnseen;
        f.lo.setValue(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        f.hi = -f.lo;
    }
}

int PhysicsWorld::Impl::figureSlot(const Transform* root) {
    int free = -1;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].root == root) return static_cast<int>(i);
        if (!figures[i].root && free < 0) free = static_cast<int>(i);
    }
    if (free < 0) {
        free = static_cast<int>(figures.size());
        figures.emplace_back();
        figures.back().layer = kUnseen;
        figures.back().lo.setValue(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        figures.back().hi = -figures.back().lo;
    }
    figures[static_cast<size_t>(free)].root = root;
    return free;
}

void PhysicsWorld::Impl::followBones(Rigidbody::Impl& b, const btTransform& pose) {
    b.previousPose = b.motion.pose;
    b.motion.pose = pose;
    b.movedThisStep = true;
}

void PhysicsWorld::Impl::noteInFigure(Rigidbody::Impl& b) {
    if (b.figure < 0 || b.movedThisStep) {
        // Re-parenting moves the pose stamp, so a body changes figure only on a step it moves.
        const Transform* root = rootOf(*b.xform);
        if (b.figure < 0 || root != b.figureRoot) {
            b.figure = figureSlot(root);
            b.figureRoot = root;
        }
    }
    Figure& f = figures[static_cast<size_t>(b.figure)];
    btRigidBody& body = *b.body;
    if (f.parked) {
        b.behind = b.behind || b.movedThisStep;
        b.parked = true;
        if (body.getActivationState() != ISLAND_SLEEPING) body.forceActivationState(ISLAND_SLEEPING);
    } else if (b.parked) {
        // Back in the step: Bullet gets the pose it would have had, and derives the velocity
        // from it to this step's pose as for a body that never left.
        b.parked = false;
        if (b.behind && b.movedThisStep) {
            setBulletPose(body, b.previousPose);
        } else if (b.behind) {
            setBulletPose(body, b.motion.pose);
            if (b.inWorld) world.updateSingleAabb(&body);
        }
        b.behind = false;
        const bool awake = b.movedThisStep || b.stillSteps < kStillStepsBeforeSleep;
        body.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    const btVector3& at = b.motion.pose.getOrigin();
    const btVector3 r(b.reach, b.reach, b.reach);
    f.lo.setMin(at - r);
    f.hi.setMax(at + r);
    if (b.behind) {
        // A limb out of the step still stands in Bullet where it was left: whatever comes near
        // that spot must bring it back, or it would meet a figure that has walked away.
        const btVector3& left = body.getWorldTransform().getOrigin();
        f.lo.setMin(left - r);
        f.hi.setMax(left + r);
    }
    ++f.kinematic;
    if (b.movedThisStep) ++f.moving;
    const Collider* collider = colliderOf(&body, -1);
    const int layer = collider ? collider->gameObject().layer : -1;
    f.layer = f.layer == kUnseen || f.layer == layer ? layer : -1;
}

void PhysicsWorld::Impl::figureChanged(const Rigidbody::Impl& b) {
    if (b.figure >= 0) figures[static_cast<size_t>(b.figure)].changed = true;
}

void PhysicsWorld::Impl::catchUp(int figure) {
    if (figure < 0 || !figures[static_cast<size_t>(figure)].parked) return;
    for (Rigidbody::Impl* b : bodies) {
        if (b->figure != figure || !b->behind) continue;
        setBulletPose(*b->body, b->motion.pose);
        if (b->inWorld) world.updateSingleAabb(b->body.get());
        b->behind = false;
    }
}

void PhysicsWorld::Impl::catchUpAlong(const btVector3& from, const btVector3& to) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        if (!f.parked || f.kinematic == 0) continue;
        if (lo.x() > f.hi.x() || hi.x() < f.lo.x() || lo.y() > f.hi.y() || hi.y() < f.lo.y() || lo.z() > f.hi.z() ||
            hi.z() < f.lo.z())
            continue;
        catchUp(static_cast<int>(i));
    }
}

}  // namespace engine
