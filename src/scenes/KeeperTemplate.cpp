#include "scenes/KeeperTemplate.h"

#include "engine/Physics.h"
#include "engine/Transform.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalekeeparHit.h"
#include "goal/MissedCollider.h"
#include "obstacles/ForceRagdoll.h"
#include "scenes/Figures.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"
#include "scenes/TipOver.h"
#include "scenes/controllers/Controllers.h"

#include <string_view>

namespace scenes {
namespace {

using engine::Vec3;

constexpr float kKeeperMass = 10;
constexpr float kKeeperDrag = 3;
constexpr float kUpright = 50;  // angular drag: every spin is gone within a physics step
constexpr float kFallenMass = 70;
constexpr float kFallenDrag = 10;
constexpr float kToppleTurn = 90;
constexpr float kLandSeconds = 1.2f;
constexpr float kDownSeconds = 2;  // as long as ForceRagdoll keeps the body

engine::GameObject* findBone(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (engine::GameObject* below = findBone(child->gameObject(), name)) return below;
    }
    return nullptr;
}

// The root's own body stands on a box under the boots, on a layer its limbs never meet.
void addBody(engine::GameObject& root) {
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setMass(kKeeperMass);
    body->drag = kKeeperDrag;
    body->angularDrag = kUpright;
    addBox(root, Vec3(0.5f, 0.3f, 0.4f), Vec3(0, 0.15f, 0));
    root.layer = layout::kKeeperFeetLayer;
}

// Tells the keeper about a ball that struck this part of its body.
class KeeperPart : public engine::Behaviour {
public:
    void onCollisionEnter(const engine::Collision& collision) override {
        if (auto* keeper = getComponentInParent<GoalKeeper>()) keeper->onCollisionEnter(collision);
    }
};

// Each part a kinematic body of its own that follows its bone: moving colliders inside the
// keeper's body would make the physics rebuild that body's contacts every step.
engine::GameObject* limbPart(engine::GameObject& root, std::string_view bone) {
    engine::GameObject* part = findBone(root, bone);
    if (part) part->addComponent<engine::Rigidbody>()->setKinematic(true);
    return part;
}

void addStrikeColliders(engine::GameObject& root) {
    if (engine::GameObject* spine = limbPart(root, "Spine")) {
        spine->addComponent<engine::CapsuleCollider>()->set(0.22f, 0.8f, 1, Vec3(0, 0.15f, 0));
        spine->addComponent<KeeperPart>();
    }
    if (engine::GameObject* head = limbPart(root, "Head")) {
        auto* sphere = head->addComponent<engine::SphereCollider>();
        sphere->setRadius(0.17f);
        sphere->setCenter(Vec3(0, 0.18f, 0));
        head->addComponent<KeeperPart>();
    }
}

void addBlockingColliders(engine::GameObject& root) {
    for (const char* arm : {"LeftLowerArm", "RightLowerArm"}) {
        engine::GameObject* forearm = limbPart(root, arm);
        if (!forearm) continue;
        forearm->addComponent<engine::CapsuleCollider>()->set(0.16f, 0.62f, 1, Vec3(0, -0.2f, 0));
        forearm->addComponent<GoalekeeparHit>();
        forearm->addComponent<MissedCollider>();  // a save is a miss: the ball stops short of the goal
    }
}

}  // namespace

engine::Template goalkeeperTemplate() {
    return {"GoalKeeper", [](engine::GameObject& root) {
                root.layer = engine::Layers::IgnoreRaycast;  // the figure's bones take it
                buildFigure(root, looks::goalkeeper());
                animateFigure(root, controllers::keeper());
                addStrikeColliders(root);
                addBlockingColliders(root);
                addBody(root);
                root.addComponent<GoalKeeper>()->_ragdoll = fallenKeeperTemplate();
            }};
}

engine::Template fallenKeeperTemplate() {
    return {"KeeperRagdoll", [](engine::GameObject& root) {
                root.layer = layout::kFallenLayer;  // the figure's bones take the root's layer
                buildFigure(root, looks::goalkeeper());
                // It tips over backwards as its ForceRagdoll pushes it away from the ball, lies
                // still once down and stays there as scenery: ForceRagdoll takes its body away
                // after 2 s, and its collider goes with it.
                auto* push = root.addComponent<ForceRagdoll>();
                push->_rbody = &addTipOver(root, {.mass = kFallenMass,
                                                  .drag = kFallenDrag,  // off its feet, not across the goal
                                                  .radius = 0.25f,
                                                  .centreY = 0.93f,
                                                  .turn = kToppleTurn,
                                                  .landSeconds = kLandSeconds,
                                                  .clearSeconds = kDownSeconds});
            }};
}

}  // namespace scenes
