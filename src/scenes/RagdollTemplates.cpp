#include "scenes/RagdollTemplates.h"

#include "engine/Physics.h"
#include "obstacles/Ball.h"
#include "obstacles/ForceRagdoll.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/RagdollperAll.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

std::vector<engine::GameObject*> limbsOf(const engine::GameObject& root) {
    std::vector<engine::GameObject*> limbs;
    for (engine::Rigidbody* body : root.getComponentsInChildren<engine::Rigidbody>(true)) limbs.push_back(&body->gameObject());
    return limbs;
}

}  // namespace

RagdollHelper& addKnockDownRig(engine::GameObject& root, const FigureLook& look, engine::ControllerRef controller,
                               const KnockDownOptions& options) {
    buildFigure(root, look, {.limbBodies = true, .mass = options.mass});
    animateFigure(root, std::move(controller));
    auto* helper = root.addComponent<RagdollHelper>();
    helper->ragdollToAnimBlendTime = options.blendTime;
    for (engine::GameObject* limb : limbsOf(root)) {
        if (!options.limbTag.empty()) limb->tag = options.limbTag;
        if (options.linkLimbs) limb->addComponent<RagdollperAll>()->_rag = helper;
    }
    return *helper;
}

engine::Template knockDownFigureTemplate(std::string name, FigureLook look, engine::ControllerRef controller,
                                         KnockDownOptions options) {
    return {std::move(name), [look, controller, options](engine::GameObject& root) {
                addKnockDownRig(root, look, controller, options);
            }};
}

void LimpFigureRest::update() {
    if (pushBody) return;
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>(true)) body->setKinematic(true);
    engine::destroy(this);
}

ForceRagdoll& addRagdollRig(engine::GameObject& root, const FigureLook& look, float mass) {
    buildFigure(root, look, {.limbBodies = true, .mass = mass});
    setFigureKinematic(root, false);
    auto* hips = root.transform().find("Hips")->gameObject().getComponent<engine::Rigidbody>();
    auto* force = root.addComponent<ForceRagdoll>();
    force->_rbody = hips;
    root.addComponent<LimpFigureRest>()->pushBody = hips;
    return *force;
}

// The limp copy left where a full-fever shot took a figure away lies on the fallen figures'
// layer, as the knocked-over keeper does: the ball that went through flies on through it,
// rather than being caught on the copy's chest while it is still falling.
engine::Template ragdollTemplate(std::string name, FigureLook look) {
    return {std::move(name), [look](engine::GameObject& root) {
                root.layer = layout::kFallenLayer;  // the figure's bones take the root's layer
                addRagdollRig(root, look);
            }};
}

engine::Template keeperRagdollTemplate() { return ragdollTemplate("KeeperRagdoll", looks::goalkeeper()); }
engine::Template walkerRagdollTemplate() { return ragdollTemplate("WalkerRagdoll", looks::walker()); }

engine::Template knockerBallTemplate() {
    return {"KnockerBall", [](engine::GameObject& root) {
                constexpr float kRadius = 0.17f;
                root.tag = "Ball";
                // Heavy enough that its push (ten times its distance from the origin) sends it
                // at a walking figure's pace rather than a bullet's.
                root.addComponent<engine::Rigidbody>()->setMass(3);
                addSphere(root, kRadius);
                addVisual(root, "Look", engine::PrimitiveMesh::Sphere,
                          patterned(Color::white(), Color::hex(0x1d1f24), engine::Pattern::Ball), Vec3(0), Vec3(2 * kRadius));
                root.addComponent<Ball>();
            }};
}

}  // namespace scenes
