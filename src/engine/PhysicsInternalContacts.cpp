#include "engine/PhysicsInternalContacts.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

using namespace physics;
using Contacts = PhysicsWorld::Impl::Contacts;

namespace {

Contacts::Key keyOf(const Collider* a, const Collider* b) {
    const auto x = reinterpret_cast<uintptr_t>(a);
    const auto y = reinterpret_cast<uintptr_t>(b);
    return x < y ? Contacts::Key{x, y} : Contacts::Key{y, x};
}

bool sameSequence(const std::vector<Contacts::Touch>& touching, const std::vector<Contacts::Key>& order) {
    if (touching.size() != order.size()) return false;
    for (size_t i = 0; i < order.size(); ++i)
        if (touching[i].key != order[i]) return false;
    return true;
}

Vec3 velocityOf(const Rigidbody::Impl* b) {
    if (!b) return Vec3(0);
    // A dynamic body has already bounced off by now; the game wants the speed of the impact.
    return b->kinematic() ? toVec(b->body->getLinearVelocity()) : b->preStepVelocity;
}

// Calls `fn` on every live behaviour of `object`, checking before each call that `self` is still
// in the world and the behaviour still live: an earlier handler may have changed either.
template <class Fn>
void callLive(GameObject& object, Collider& self, const Fn& fn) {
    const size_t n = object.components().size();
    for (size_t i = 0; i < n && i < object.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (!b) continue;
        if (!self.impl().live()) return;
        if (b->isActiveAndEnabled()) fn(*b);
    }
}

// The collider's own object, and the object of the body it rides on when that is an ancestor.
template <class Fn>
void forEachReceiver(Collider& self, const Fn& fn) {
    if (!self.impl().live()) return;
    GameObject& own = self.gameObject();
    callLive(own, self, fn);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
        callLive(body->gameObject(), self, fn);
}

void deliverTrigger(const Contacts::Enter& e) {
    Collider& a = *e.a;
    Collider& b = *e.b;
    forEachReceiver(a, [&](Behaviour& r) { r.onTriggerEnter(b); });
    forEachReceiver(b, [&](Behaviour& r) { r.onTriggerEnter(a); });
}

Collision collisionFor(Collider& other, const Vec3& otherVelocity, const Vec3& ownVelocity) {
    Collision c;
    c.gameObject = &other.gameObject();
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = otherVelocity - ownVelocity;
    return c;
}

void deliverCollision(const Contacts::Enter& e) {
    Collider& a = *e.a;
    Collider& b = *e.b;
    if (a.impl().live()) {
        Collision toA = collisionFor(b, e.velocityB, e.velocityA);
        toA.contacts = e.pointsOnA;
        forEachReceiver(a, [&](Behaviour& r) { r.onCollisionEnter(toA); });
    }
    if (b.impl().live()) {
        Collision toB = collisionFor(a, e.velocityA, e.velocityB);
        toB.contacts = e.pointsOnA;
        for (ContactPoint& p : toB.contacts) p.normal = -p.normal;
        forEachReceiver(b, [&](Behaviour& r) { r.onCollisionEnter(toB); });
    }
}

}  // namespace

void Contacts::dropLeft() {
    if (left.empty()) return;
    std::sort(left.begin(), left.end());
    std::erase_if(previous, [&](const Key& k) {
        return std::binary_search(left.begin(), left.end(), k.lo) || std::binary_search(left.begin(), left.end(), k.hi);
    });
    left.clear();
    previousOrder.clear();
    previousOrderValid = false;
}

void Contacts::collect(btCollisionDispatcher& dispatcher) {
    dropLeft();
    touching.clear();
    triggerEnters.clear();
    collisionEnters.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool compound0 = o0->getCollisionShape()->isCompound();
        const bool compound1 = o1->getCollisionShape()->isCompound();
        Key last;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() >= 0) continue;
            Collider* a = colliderOf(o0, compound0 ? p.m_index0 : -1);
            Collider* b = colliderOf(o1, compound1 ? p.m_index1 : -1);
            if (!a || !b || a == b) continue;
            const Key key = keyOf(a, b);
            if (key == last) continue;
            last = key;
            touching.push_back({key, a, b, i});
        }
    }

    // The common step: the same pairs as before, in the same order; nothing starts.
    if (previousOrderValid && sameSequence(touching, previousOrder)) return;

    current.clear();
    for (const Touch& t : touching) current.push_back(t.key);
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    announced.assign(current.size(), 0);
    for (const Touch& t : touching) {
        if (std::binary_search(previous.begin(), previous.end(), t.key)) continue;
        const size_t at = static_cast<size_t>(std::lower_bound(current.begin(), current.end(), t.key) - current.begin());
        if (announced[at]) continue;
        announced[at] = 1;
        queueEnter(t, *dispatcher.getManifoldByIndexInternal(t.manifold));
    }
    previous.swap(current);
    previousOrder.clear();
    for (const Touch& t : touching) previousOrder.push_back(t.key);
    previousOrderValid = true;
}

void Contacts::queueEnter(const Touch& t, const btPersistentManifold& m) {
    const Rigidbody::Impl* ba = t.a->impl().body;
    const Rigidbody::Impl* bb = t.b->impl().body;
    if (ba == bb) return;  // static on both sides, or two colliders of one body
    const bool trigger = t.a->isTrigger() || t.b->isTrigger();
    if (!trigger && !((ba && ba->dynamic()) || (bb && bb->dynamic()))) return;
    Enter e;
    e.a = t.a;
    e.b = t.b;
    e.velocityA = velocityOf(ba);
    e.velocityB = velocityOf(bb);
    if (trigger) {
        triggerEnters.push_back(std::move(e));
        return;
    }
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const bool compound0 = o0->getCollisionShape()->isCompound();
    const bool compound1 = o1->getCollisionShape()->isCompound();
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (p.getDistance() >= 0) continue;
        if (colliderOf(o0, compound0 ? p.m_index0 : -1) != t.a || colliderOf(o1, compound1 ? p.m_index1 : -1) != t.b) continue;
        const Vec3 point = toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        e.pointsOnA.push_back({point, toVec(p.m_normalWorldOnB)});
    }
    collisionEnters.push_back(std::move(e));
}

void Contacts::dispatch() {
    if (triggerEnters.empty() && collisionEnters.empty()) return;
    // Handlers may start another query (and so a flush) but never another collect: the queues
    // are stable while they are read. Moved out so that re-entry could not reuse them anyway.
    std::vector<Enter> triggers = std::move(triggerEnters);
    std::vector<Enter> collisions = std::move(collisionEnters);
    triggerEnters.clear();
    collisionEnters.clear();
    for (const Enter& e : triggers) deliverTrigger(e);
    for (const Enter& e : collisions) deliverCollision(e);
}

}  // namespace engine
