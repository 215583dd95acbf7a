#include "scenes/KeeperTemplate.h"

#include "engine/Physics.h"
#include "engine/Transform.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalekeeparHit.h"
#include "scenes/Figures.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <string_view>

namespace scenes {
namespace {

using engine::Vec3;

constexpr float kKeeperMass = 10;
constexpr float kKeeperDrag = 3;
constexpr float kUpright = 50;  // angular drag: every spin is gone within a physics step
constexpr float kRagdollMass = 70;
constexpr float kFallBackImpulse = 90;
constexpr float kFallBackTurn = 70;
constexpr float kRagdollAngularDrag = 1;
constexpr float kFallSeconds = 1.5f;

engine::GameObject* findBone(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (engine::GameObject* below = findBone(child->gameObject(), name)) return below;
    }
    return nullptr;
}

void addBody(engine::GameObject& root) {
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setMass(kKeeperMass);
    body->drag = kKeeperDrag;
    body->angularDrag = kUpright;
    addBox(root, Vec3(0.5f, 0.3f, 0.4f), Vec3(0, 0.15f, 0));
}

void addStrikeColliders(engine::GameObject& root) {
    if (engine::GameObject* spine = findBone(root, "Spine"))
        spine->addComponent<engine::CapsuleCollider>()->set(0.22f, 0.8f, 1, Vec3(0, 0.15f, 0));
    if (engine::GameObject* head = findBone(root, "Head")) {
        auto* sphere = head->addComponent<engine::SphereCollider>();
        sphere->setRadius(0.17f);
        sphere->setCenter(Vec3(0, 0.18f, 0));
    }
}

void addBlockingColliders(engine::GameObject& root) {
    for (const char* arm : {"LeftLowerArm", "RightLowerArm"}) {
        engine::GameObject* forearm = findBone(root, arm);
        if (!forearm) continue;
        forearm->addComponent<engine::CapsuleCollider>()->set(0.16f, 0.62f, 1, Vec3(0, -0.2f, 0));
        forearm->addComponent<GoalekeeparHit>();
    }
}

// Tips the fallen keeper over backwards, away from the ball, as one body; once it is down it
// stays where it lies as scenery: its body and collider go, so the physics no longer sees it
// (and a new keeper never stumbles over it).
class FallBack : public engine::Behaviour {
public:
    void start() override {
        if (auto* body = getComponent<engine::Rigidbody>()) {
            body->addForce(-transform().forward() * kFallBackImpulse, engine::ForceMode::Impulse);
            body->addTorque(-transform().right() * kFallBackTurn, engine::ForceMode::Impulse);
        }
        startRoutine(LieStill());
    }

private:
    engine::Routine LieStill() {
        co_await engine::wait(kFallSeconds);
        RemoveAll<engine::Collider>();
        RemoveAll<engine::Rigidbody>();
    }

    template <class T>
    void RemoveAll() {
        for (T* part : gameObject().getComponentsInChildren<T>(true)) engine::destroy(part);
    }
};

}  // namespace

engine::Template goalkeeperTemplate() {
    return {"GoalKeeper", [](engine::GameObject& root) {
                root.layer = engine::Layers::IgnoreRaycast;
                buildFigure(root, looks::goalkeeper());
                animateFigure(root, controllers::keeper());
                addBody(root);
                addStrikeColliders(root);
                addBlockingColliders(root);
                root.addComponent<GoalKeeper>()->_ragdoll = keeperRagdollTemplate();
            }};
}

engine::Template keeperRagdollTemplate() {
    return {"GoalKeeperRagdoll", [](engine::GameObject& root) {
                root.layer = layout::kFallenLayer;
                buildFigure(root, looks::goalkeeper());
                auto* body = root.addComponent<engine::Rigidbody>();
                body->setMass(kRagdollMass);
                body->setContinuousCollision(false);
                body->angularDrag = kRagdollAngularDrag;
                root.addComponent<engine::CapsuleCollider>()->set(0.25f, 1.85f, 1, Vec3(0, 0.93f, 0));
                root.addComponent<FallBack>();
            }};
}

}  // namespace scenes
