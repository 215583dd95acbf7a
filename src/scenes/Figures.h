// Low-poly footballers with a humanoid skeleton. A figure stands with its feet at its root's
// origin, faces the root's +z and is about 1.9 m tall.
//
// Under the root, child 0 is the skeleton ("Hips" and the bones below it, named as in
// engine/Skeleton.h) and child 1 is "Body", whose one FigureRenderer draws rounded limbs,
// a head with hair, hands (or gloves) and boots on the bones. Posing the bones moves the
// figure; hiding "Body" (or its renderer) hides it. At rest every bone's rotation is the
// identity: the arms hang straight down and the legs stand straight, so clips read as plain
// angles (Animator.h).
//
// With `limbBodies`, every limb (hips, spine, chest, head, upper and lower arms and legs,
// feet) carries a rigid body and a collider (capsules for the limbs and trunk, a sphere for
// the head, boxes for the feet), all kinematic, so an animated figure pushes balls but never
// falls. Each limb below the hips is held to the limb above it by a joint at its bone's
// origin: cone twists at the spine, chest, neck, shoulders and hips, hinges at the elbows,
// knees and ankles, all with limits. `setFigureKinematic` switches every body at once; a
// figure turned dynamic falls from the pose it is in (the caller switches its Animator off,
// or the animation keeps teleporting the limbs).
#pragma once

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace scenes {

struct FigureLook {
    engine::Color shirt;
    engine::Color shorts;
    engine::Color socks;
    engine::Color skin = engine::Color::hex(0xe3b48c);
    engine::Color hair = engine::Color::hex(0x3b2a1e);
    engine::Color boots = engine::Color::hex(0x22252b);
    bool gloves = false;
    engine::Color glove = engine::Color::hex(0xf4f4f4);
};

namespace looks {
FigureLook playerKicker();    // blue
FigureLook opponent0Kicker();  // red
FigureLook opponent1Kicker();  // yellow
FigureLook goalkeeper();       // lime green with big gloves
FigureLook walker();           // grey and orange, the obstacle figures
}  // namespace looks

struct FigureOptions {
    bool limbBodies = false;
    float mass = 70;  // of the whole figure, shared out over the limbs
};

// Adds the skeleton and the "Body" child to `root` and returns "Body".
engine::GameObject& buildFigure(engine::GameObject& root, const FigureLook& look, const FigureOptions& options = {});

// A figure with an Animator playing `controller` on its skeleton.
engine::Animator& animateFigure(engine::GameObject& root, engine::ControllerRef controller);

// Every rigid body of the figure (the root and all below it) kinematic or dynamic. Going
// kinematic first puts every bone below the hips back at its rest offset from its parent, so
// the small stretch of the joints while limp never adds up into longer limbs.
void setFigureKinematic(engine::GameObject& root, bool kinematic);
// Every bone of the animator's skeleton back at its rest pose (a figure standing straight).
void restFigurePose(const engine::Animator& animator);

}  // namespace scenes
