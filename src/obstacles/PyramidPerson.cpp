#include "obstacles/PyramidPerson.h"

#include "engine/Physics.h"
#include "engine/Time.h"

#include <vector>

namespace {

constexpr float kSettleSeconds = 3;     // the whole heap lies still by then at the latest
constexpr float kFirstLook = 1;         // a figure toppling over moves slowly at first
constexpr float kStillSeconds = 0.3f;   // as long as a limb waits before it sleeps
constexpr float kStillSpeed = 1, kStillSpin = 2;  // m/s and rad/s, the limbs' own sleep thresholds

// No limb of the figure moves faster than a limb that may fall asleep.
bool Slow(const RagdollHelper& figure) {
    for (const engine::Rigidbody* body : figure.gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        if (body->isKinematic()) continue;
        if (glm::length(body->velocity()) > kStillSpeed || glm::length(body->angularVelocity()) > kStillSpin) return false;
    }
    return true;
}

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

// Each figure of the heap is laid to rest on its own as soon as it lies still: Bullet would put
// the heap to sleep only once every limb of every figure in it were still, and one limb
// rocking on another figure kept them all awake.
engine::Routine PyramidPerson::SettleHeap() {
    struct Falling {
        engine::Ref<RagdollHelper> figure;
        float still = 0;
    };
    std::vector<Falling> heap{{_ragHelper}};
    for (const auto& supporter : SupportedActores)
        if (supporter) heap.push_back({engine::Ref<RagdollHelper>(supporter->getComponent<RagdollHelper>())});
    co_await engine::wait(kFirstLook);
    for (float waited = kFirstLook; waited < kSettleSeconds && !heap.empty(); waited += engine::Time::deltaTime()) {
        std::erase_if(heap, [](Falling& f) {
            if (!f.figure) return true;
            f.still = Slow(*f.figure) ? f.still + engine::Time::deltaTime() : 0;
            if (f.still < kStillSeconds) return false;
            LayToRest(f.figure.get());
            return true;
        });
        co_await engine::nextFrame();
    }
    for (const Falling& f : heap) LayToRest(f.figure.get());
}
