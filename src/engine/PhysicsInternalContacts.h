// Private to the physics module: contact bookkeeping between steps.
//
// After each step the dispatcher's manifolds are walked; every pair of colliders with a point
// at negative distance is touching. A pair touching now but not in the previous step is an
// enter. Enters are queued in manifold order (deterministic for the same insertion order),
// then delivered, triggers first, to the behaviours of both sides. Nothing here runs inside
// Bullet's step or its callbacks.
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
        std::vector<ContactPoint> pointsOnA;  // normals from b towards a
    };

    std::vector<Touch> touching;    // this step, manifold order
    std::vector<Key> current;       // this step, sorted and unique
    std::vector<Key> previous;      // the previous step, sorted and unique
    std::vector<Key> previousOrder; // the previous step, manifold order
    bool previousOrderValid = false;
    std::vector<char> announced;    // parallel to `current`: enter already queued
    std::vector<Enter> triggerEnters;
    std::vector<Enter> collisionEnters;
    std::vector<uintptr_t> left;    // colliders that left the world since the last collect

    // Walks the manifolds and queues the enters of this step.
    void collect(btCollisionDispatcher& dispatcher);
    // Delivers the queued enters; handlers may change anything.
    void dispatch();
    // A collider left the world: its pairs are forgotten at the next collect, so coming back
    // (or a new collider at the same address) is an enter again.
    void forget(const Collider& c) { left.push_back(reinterpret_cast<uintptr_t>(&c)); }

private:
    void dropLeft();
    void queueEnter(const Touch& t, const btPersistentManifold& m);
};

}  // namespace engine
