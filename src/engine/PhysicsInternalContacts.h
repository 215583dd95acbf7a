// Private to the physics module: contact bookkeeping between steps.
//
// After each step the dispatcher's manifolds are walked. Two solid colliders touch while their
// manifold holds a point within its contact breaking threshold (from the first such point: a
// slow ball that stops against a wall at distance 0 touches it); a trigger is entered on
// overlap (a point at negative distance) and stays entered while the manifold keeps points.
// A pair touching now but not in the previous step is an enter. Enters are queued in manifold
// order (deterministic for the same insertion order), then delivered, triggers first, to the
// behaviours of both sides. Nothing here runs inside Bullet's step or its callbacks.
//
// Bullet does not look at a pair whose two sides are asleep (or static): its manifold is left
// as it was. Such manifolds are skipped, and their touching pairs are set aside as frozen until
// one side wakes, so a scene of resting bodies costs little here. Every Bullet object's user
// index 2 tells whether it was awake at the start of the step (kAwake); the world sets it.
#pragma once

#include "engine/PhysicsInternal.h"

#include <cstdint>
#include <vector>

namespace engine {

struct PhysicsWorld::Impl::Contacts {
    struct Key {
        uintptr_t lo = 0, hi = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Touch {
        Key key;
        Collider* a = nullptr;  // on the manifold's body 0
        Collider* b = nullptr;
        int manifold = 0;
    };
    struct Enter {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Vec3 velocityA{0}, velocityB{0};
        uint32_t firstPoint = 0, pointCount = 0;  // in `points`: on a, normals from b towards a
    };

    std::vector<Touch> touching;    // this step, manifold order
    std::vector<Key> current;       // this step, sorted and unique
    std::vector<Key> previous;      // the previous step, sorted and unique
    std::vector<Key> previousOrder; // the previous step, manifold order
    bool previousOrderValid = false;
    std::vector<Key> frozen;        // touching pairs whose sides are both asleep or static
    bool someoneWoke = false;       // a body woke since the last collect: thaw its pairs
    std::vector<Key> scratch;
    std::vector<char> announced;    // parallel to `current`: enter already queued
    // Queued by collect, delivered by dispatch. Every list here keeps its capacity from step to
    // step, so a step allocates nothing once the scene has seen its busiest step.
    std::vector<Enter> triggerEnters;
    std::vector<Enter> collisionEnters;
    std::vector<ContactPoint> points;
    std::vector<Enter> deliveringTriggers;   // swapped with the queues while handlers run
    std::vector<Enter> deliveringCollisions;
    std::vector<ContactPoint> deliveringPoints;
    Collision toA, toB;                      // what the two sides are told, reused
    std::vector<uintptr_t> left;    // colliders that left the world since the last collect

    static constexpr int kAwake = 1;

    // Walks the manifolds and queues the enters of this step. Sleepers that Bullet woke in this
    // step through a contact with an awake body are added to `woken` (they moved too).
    void collect(btCollisionDispatcher& dispatcher, std::vector<Rigidbody::Impl*>& woken);
    // Delivers the queued enters; handlers may change anything.
    void dispatch();
    // A collider left the world: its pairs are forgotten at the next collect, so coming back
    // (or a new collider at the same address) is an enter again.
    void forget(const Collider& c) { left.push_back(reinterpret_cast<uintptr_t>(&c)); }

private:
    bool wasTouching(const Key& k) const;
    // A point of a's and b's manifold at `distance` makes (or keeps) them touching.
    bool touches(const Collider* a, const Collider* b, float distance, float threshold, const Key& k) const;
    void dropLeft();
    void thaw();
    void setAsideFrozen();
    void queueEnter(const Touch& t, const btPersistentManifold& m);
    void deliverCollision(const Enter& e);
};

}  // namespace engine
