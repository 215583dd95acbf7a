// Knock-down figures and ragdolls, the two kinds of figure a ball can send flying.
//
// A knock-down figure stands and moves by its animation and falls when hit: a humanoid with a
// rigid body and collider on each limb joined by limited joints (Figures.h), an Animator on
// the controller given, and RagdollHelper on the root, which knocks it down and gets it up.
// The walking obstacles, the pyramid figures, the hanging targets and the click-to-knock-down
// figure are built on it: add their own behaviour to the root after `addKnockDownRig`, or
// clone `knockDownFigureTemplate` and add it there. Limbs can carry a tag (the obstacles'
// "Target", the pyramids' "PyramindPerson") and a RagdollperAll that leads a ball from the
// limb it touched to the figure.
//
// A ragdoll is a limp figure from its first frame: every limb dynamic, no animation, and a
// ForceRagdoll that pushes its hips by the clone's name and removes that push body 2 s later.
// The legs and the trunk hang from the hips by their joints, which go with that body; so
// that the figure does not come apart at the waist, `LimpFigureRest` then turns its other
// limbs kinematic where they lie (by then it has come to rest), and it stays as scenery.
// The goalkeeper knocked over and an obstacle or pyramid figure taken away by a fever shot are
// replaced by one, cloned where the figure stood (or where the ball was) and, for the fever
// shot, named "Funny1" before its first frame.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "scenes/Figures.h"

#include <string>

class ForceRagdoll;
class RagdollHelper;

namespace scenes {

// On a ragdoll: once `pushBody` is gone, every other limb body stops where it is.
class LimpFigureRest : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> pushBody;
    void update() override;
};

struct KnockDownOptions {
    std::string limbTag;       // given to every limb that carries a collider; empty: untagged
    bool linkLimbs = false;    // a RagdollperAll on each such limb, pointing at the figure
    float blendTime = 0.5f;    // RagdollHelper::ragdollToAnimBlendTime
    float mass = 70;
};

// Builds the figure under `root` (which keeps its name, layer and place) and returns its
// RagdollHelper. The figure starts animated, every limb kinematic.
RagdollHelper& addKnockDownRig(engine::GameObject& root, const FigureLook& look, engine::ControllerRef controller,
                               const KnockDownOptions& options = {});
engine::Template knockDownFigureTemplate(std::string name, FigureLook look, engine::ControllerRef controller,
                                         KnockDownOptions options = {});

// Builds a limp figure under `root` and returns its ForceRagdoll (pushing the hips body).
ForceRagdoll& addRagdollRig(engine::GameObject& root, const FigureLook& look, float mass = 70);
engine::Template ragdollTemplate(std::string name, FigureLook look);
// The ragdolls of the goalkeeper and of the walking obstacles, in their colours.
engine::Template keeperRagdollTemplate();
engine::Template walkerRagdollTemplate();

// A heavy ball carrying Ball: cloned anywhere, it flies at the world's origin and knocks over
// the knock-down figure it hits there.
engine::Template knockerBallTemplate();

}  // namespace scenes
