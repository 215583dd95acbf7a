/*
 * Clones a ragdoll and, when a clone starts, pushes it with a force picked by its object's name.
 * The name therefore has to be in place before start runs, which is why SpawnFunny sets it
 * straight after cloning.
 */
#include "obstacles/ForceRagdoll.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace {

engine::Vec3 pushFor(const engine::GameObject& figure) {
    const engine::Vec3 worldForward(0, 0, 1);
    if (figure.name == "Funny") return worldForward * 2500.0f;
    if (figure.name == "Funny1") return worldForward * 8000.0f;
    // The minus sends the figure backwards: one facing +z gets (0, 0, -25000).
    return figure.transform().forward() * -25000.0f;
}

}  // namespace

void SpawnFunny(const engine::Template& ragdoll, const engine::Vec3& position, const engine::Quat& rotation) {
    if (!ragdoll) return;
    engine::instantiate(ragdoll, position, rotation)->name = "Funny1";
}

void ForceRagdoll::start() {
    if (_rbody) _rbody->addForce(pushFor(gameObject()), engine::ForceMode::Force);
    startRoutine(IRemoveLater());
}

engine::Routine ForceRagdoll::IRemoveLater() {
    co_await engine::wait(2);
    if (_rbody) engine::destroy(_rbody.get());
    engine::destroy(this);
}
