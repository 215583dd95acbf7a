// The target figures of the game scene "2": two figures in a pink kit that hang from the
// crossbar or stand by the posts, their placement points, the ragdoll that replaces one that
// is knocked down, and the TargetPointSetter that keeps both in play.
//
// A target figure is animated only (no limb bodies): its one collider is a box trigger on the
// root, which is all the rules need, so a placed figure costs the physics nothing but that
// box. It faces the kickers from the goal line. Points 0 to 4 hang it under the crossbar
// (the root 2 m up, the hands at the bar, the feet about a metre above the grass) at five
// places across the mouth; points 5 and 6 stand it on the goal line just inside each post.
// A ball aimed at the figure in the mouth goes through its box before it reaches the goal
// trigger half a metre behind the line, and the push at the end of its flight carries it on
// into the net.
//
// The knocked-down figure's ragdoll ("TargetRagdoll") is the figure as one light body, in a
// let-go pose, on the layer of fallen figures (balls fly through it): it drops from the bar
// or tips over backwards, lies still after 1.5 s (its body and collider then leave the
// physics) and is gone after 4 s, by when the figure hangs somewhere else.
#pragma once

#include "engine/Scene.h"

#include <string>

class TargetPointSetter;

namespace scenes {

// A target figure template: the animated figure, its Target and its box trigger.
engine::Template targetFigureTemplate(std::string name);
engine::Template targetRagdollTemplate();

// The setter, its seven points and the two figures (inactive until the setter places them).
TargetPointSetter& buildTargets(engine::Scene& scene);

}  // namespace scenes
