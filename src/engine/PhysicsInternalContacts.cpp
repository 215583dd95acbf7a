#include "engine/PhysicsInternalContacts.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"

#include <algorithm>
#include <iterator>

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

// Bullet stepped this collider's pairs in the last step.
bool steppedAwake(const Collider* c) {
    const Collider::Impl& i = const_cast<Collider*>(c)->impl();
    using P = Collider::Impl::Placement;
    if (i.placement == P::BodyTrigger) return true;
    if (i.placement != P::BodyChild) return false;
    return i.body->stepped;
}

const Collider* colliderAt(uintptr_t p) { return reinterpret_cast<const Collider*>(p); }

// A body asleep at the start of the step that is awake now.
void noteWoken(const btCollisionObject* o, std::vector<Rigidbody::Impl*>& woken) {
    if (!o->isActive() || o->isStaticOrKinematicObject()) return;
    Collider* c = colliderOf(o, -1);
    Rigidbody::Impl* b = c ? c->impl().body : nullptr;
    if (!b || b->wokenInStep) return;
    b->wokenInStep = true;
    woken.push_back(b);
}

Vec3 velocityOf(const Rigidbody::Impl* b) {
    if (!b) return Vec3(0);
    // A dynamic body has already bounced off by now; the game wants the speed of the impact.
    if (b->kinematic()) return toVec(b->body->getLinearVelocity());
    return b->wasActive() ? b->preStepVelocity : Vec3(0);
}

// Calls `fn` on every live behaviour of `object`, checking before each call that `self` is still
// in the world and the behaviour still live: an earlier handler may have changed either.
template <class Fn>
void callLive(GameObject& object, Collider& self, const Rigidbody* body, const Fn& fn) {
    const size_t n = object.components().size();
    for (size_t i = 0; i < n && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Spare the casts of the components known to be no game behaviour.
        if (c == &object.transform() || c == &self || c == body) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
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
    callLive(own, self, self.attachedRigidbody(), fn);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
        callLive(body->gameObject(), self, body, fn);
}

void deliverTrigger(const Contacts::Enter& e) {
    Collider& a = *e.a;
    Collider& b = *e.b;
    if (Trace::enabled()) {
        const bool aIsTrigger = a.isTrigger();
        Trace::trigger((aIsTrigger ? b : a).gameObject().name, (aIsTrigger ? a : b).gameObject().name);
    }
    forEachReceiver(a, [&](Behaviour& r) { r.onTriggerEnter(b); });
    forEachReceiver(b, [&](Behaviour& r) { r.onTriggerEnter(a); });
}

void describe(Collision& c, Collider& other, const Vec3& otherVelocity, const Vec3& ownVelocity) {
    c.gameObject = &other.gameObject();
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = otherVelocity - ownVelocity;
}

}  // namespace

void Contacts::deliverCollision(const Enter& e) {
    Collider& a = *e.a;
    Collider& b = *e.b;
    // Both sides' views are made before either handler runs: what they are told is the step's.
    const auto first = deliveringPoints.begin() + e.firstPoint;
    describe(toA, b, e.velocityB, e.velocityA);
    toA.contacts.assign(first, first + e.pointCount);
    describe(toB, a, e.velocityA, e.velocityB);
    toB.contacts.assign(first, first + e.pointCount);
    for (ContactPoint& p : toB.contacts) p.normal = -p.normal;
    if (a.impl().live()) forEachReceiver(a, [&](Behaviour& r) { r.onCollisionEnter(toA); });
    if (b.impl().live()) forEachReceiver(b, [&](Behaviour& r) { r.onCollisionEnter(toB); });
}

void Contacts::dropLeft() {
    if (left.empty()) return;
    std::sort(left.begin(), left.end());
    const auto gone = [&](const Key& k) {
        return std::binary_search(left.begin(), left.end(), k.lo) || std::binary_search(left.begin(), left.end(), k.hi);
    };
    std::erase_if(previous, gone);
    std::erase_if(frozen, gone);
    left.clear();
    previousOrderValid = false;
}

void Contacts::thaw() {
    if (!someoneWoke) return;
    someoneWoke = false;
    bool moved = false;
    std::erase_if(frozen, [&](const Key& k) {
        if (!steppedAwake(colliderAt(k.lo)) && !steppedAwake(colliderAt(k.hi))) return false;
        previous.push_back(k);
        moved = true;
        return true;
    });
    if (!moved) return;
    std::sort(previous.begin(), previous.end());
    previous.erase(std::unique(previous.begin(), previous.end()), previous.end());
    previousOrderValid = false;
}

void Contacts::setAsideFrozen() {
    // Pairs of the previous step missing now: ended, or skipped because both sides sleep.
    scratch.clear();
    std::set_difference(previous.begin(), previous.end(), current.begin(), current.end(), std::back_inserter(scratch));
    for (const Key& k : scratch)
        if (!steppedAwake(colliderAt(k.lo)) && !steppedAwake(colliderAt(k.hi))) frozen.push_back(k);
}

// A walked manifold has a side awake at the start, so its pair is never frozen (thawed first).
bool Contacts::wasTouching(const Key& k) const { return std::binary_search(previous.begin(), previous.end(), k); }

bool Contacts::touches(const Collider* a, const Collider* b, float distance, float threshold, const Key& k) const {
    if (distance >= threshold) return false;
    if (distance < 0 || !(a->isTrigger() || b->isTrigger())) return true;
    return wasTouching(k);
}

void Contacts::collect(btCollisionDispatcher& dispatcher, std::vector<Rigidbody::Impl*>& woken) {
    dropLeft();
    thaw();
    for (Rigidbody::Impl* b : woken) b->wokenInStep = false;
    woken.clear();
    touching.clear();
    triggerEnters.clear();
    collisionEnters.clear();
    points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Neither side awake at the start: Bullet left this one alone.
        const bool stepped0 = o0->getUserIndex2() == kAwake;
        const bool stepped1 = o1->getUserIndex2() == kAwake;
        if (!stepped0 && !stepped1) continue;
        if (!stepped0) noteWoken(o0, woken);
        if (!stepped1) noteWoken(o1, woken);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const bool compound0 = o0->getCollisionShape()->isCompound();
        const bool compound1 = o1->getCollisionShape()->isCompound();
        // Manifold points lie within Bullet's contact threshold; the solver pushes on every one
        // of them. A solid pair touches from its first point, so a slow ball that stops against
        // a wall at distance 0 has touched it. A trigger is entered on overlap (a point at
        // negative distance) and stays entered while the manifold holds points.
        const float threshold = m->getContactBreakingThreshold();
        if (!compound0 && !compound1) {
            // One pair of colliders for the whole manifold.
            Collider* a = colliderOf(o0, -1);
            Collider* b = colliderOf(o1, -1);
            if (!a || !b || a == b) continue;
            float nearest = threshold;
            for (int j = 0; j < points; ++j) nearest = std::min(nearest, m->getContactPoint(j).getDistance());
            const Key key = keyOf(a, b);
            if (touches(a, b, nearest, threshold, key)) touching.push_back({key, a, b, i});
            continue;
        }
        Key last;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* a = colliderOf(o0, compound0 ? p.m_index0 : -1);
            Collider* b = colliderOf(o1, compound1 ? p.m_index1 : -1);
            if (!a || !b || a == b) continue;
            const Key key = keyOf(a, b);
            if (key == last) continue;
            if (!touches(a, b, p.getDistance(), threshold, key)) continue;
            last = key;
            touching.push_back({key, a, b, i});
        }
    }

    // The common step: the same pairs as before, in the same order; nothing starts or ends.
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
        // Set aside while asleep: coming back awake is no new touch.
        if (const auto f = std::find(frozen.begin(), frozen.end(), t.key); f != frozen.end()) {
            frozen.erase(f);
            continue;
        }
        queueEnter(t, *dispatcher.getManifoldByIndexInternal(t.manifold));
    }
    setAsideFrozen();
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
        triggerEnters.push_back(e);
        return;
    }
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const bool compound0 = o0->getCollisionShape()->isCompound();
    const bool compound1 = o1->getCollisionShape()->isCompound();
    const float threshold = m.getContactBreakingThreshold();
    e.firstPoint = static_cast<uint32_t>(points.size());
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (p.getDistance() >= threshold) continue;
        if (colliderOf(o0, compound0 ? p.m_index0 : -1) != t.a || colliderOf(o1, compound1 ? p.m_index1 : -1) != t.b) continue;
        const Vec3 point = toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        points.push_back({point, toVec(p.m_normalWorldOnB)});
    }
    e.pointCount = static_cast<uint32_t>(points.size()) - e.firstPoint;
    collisionEnters.push_back(e);
}

void Contacts::dispatch() {
    if (triggerEnters.empty() && collisionEnters.empty()) return;
    // Handlers may start a query (and so a flush) but never another collect or dispatch. The
    // queues are swapped out, not moved, so both sides keep their capacity.
    deliveringTriggers.swap(triggerEnters);
    deliveringCollisions.swap(collisionEnters);
    deliveringPoints.swap(points);
    for (const Enter& e : deliveringTriggers) deliverTrigger(e);
    for (const Enter& e : deliveringCollisions) deliverCollision(e);
    deliveringTriggers.clear();
    deliveringCollisions.clear();
    deliveringPoints.clear();
}

}  // namespace engine
