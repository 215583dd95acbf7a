#include "obstacles/PyramidPerson.h"

#include "engine/Physics.h"

namespace {

constexpr float kSettleSeconds = 3;  // a collapsed pyramid has come to rest by then

// Every limb of a fallen figure stops where it lies.
void LayToRest(const RagdollHelper* figure) {
    if (!figure || !figure->ragdolled()) return;
    for (engine::Rigidbody* body : figure->gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        body->setKinematic(true);
}

}  // namespace

void PyramidPerson::Disamble() {
    if (_ragHelper) _ragHelper->setRagdolled(true);
    for (const auto& supporter : SupportedActores)
        if (supporter)
            if (auto* helper = supporter->getComponent<RagdollHelper>()) helper->setRagdolled(true);
    if (!settling_) {
        settling_ = true;
        startRoutine(SettleHeap());
    }
}

engine::Routine PyramidPerson::SettleHeap() {
    co_await engine::wait(kSettleSeconds);
    LayToRest(_ragHelper.get());
    for (const auto& supporter : SupportedActores)
        if (supporter) LayToRest(supporter->getComponent<RagdollHelper>());
}
