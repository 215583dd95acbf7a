// The layer matrix of a physics world: pairs of layers whose colliders never meet. It sits in
// Bullet's broadphase, so an ignored pair never reaches the narrowphase, the solver or the
// contact events.
#include "engine/PhysicsInternal.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kLayers = 32;

bool validLayer(int layer) { return layer >= 0 && layer < kLayers; }

// The layer of the scene object behind a broadphase proxy; -1 when it has none.
int layerOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Collider* collider = physics::colliderOf(object, -1);
    return collider ? collider->gameObject().layer : -1;
}

}  // namespace

bool sameArticulation(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const int ia = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex3();
    return ia > 0 && ia == static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex3();
}

PhysicsWorld::Impl::LayerFilter::LayerFilter() { std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u); }

bool PhysicsWorld::Impl::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Bullet's own group and mask test first (the default filter's rule).
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    if (sameArticulation(a, b)) return false;
    const int la = layerOf(a), lb = layerOf(b);
    if (!validLayer(la) || !validLayer(lb)) return true;
    return (layerMasks[la] >> lb & 1u) != 0;
}

bool PhysicsWorld::Impl::LayerFilter::layerMeets(int layer, const btBroadphaseProxy* other) const {
    const int lo = layerOf(other);
    if (!validLayer(layer) || !validLayer(lo)) return true;
    return (layerMasks[layer] >> lo & 1u) != 0;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    uint32_t* masks = impl_->layerFilter.layerMasks;
    if (ignore) {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    } else {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return true;
    return (impl_->layerFilter.layerMasks[a] >> b & 1u) != 0;
}

}  // namespace engine
