// The goalkeeper template and the ragdoll that takes its place when a ball knocks it over.
//
// The keeper is a figure in its own kit with big gloves, facing the kickers (the spawn spot
// turns it round), carrying GoalKeeper and the keeper's animation controller. Child 1 is the
// figure's "Body", whose renderer blinks as the keeper fades in. Its root carries one light
// rigid body (impulses of 20 to 30 carry it a body's width or so, high angular drag keeps it
// upright) with a box under the boots to stand on (on a layer of its own, which its limbs
// never meet). The colliders on its bones are kinematic bodies that ride with the animation:
// - the body a ball knocks over: the trunk (hips to shoulders) and the head, which pass
//   their contacts on to GoalKeeper;
// - the blocking collider (GoalekeeparHit, and a MissedCollider: a saved shot is a miss): a
//   capsule over each forearm and glove. Standing, the gloves hang beside the hips; in a dive
//   they lead the stretched body, so a keeper that dives the right way gets its gloves to the
//   ball and one beaten by the shot does not.
// The bones are on the ray-ignored layer, out of the stroke's way.
#pragma once

#include "engine/Scene.h"

namespace scenes {

engine::Template goalkeeperTemplate();
// The knocked-over keeper, "KeeperRagdoll": the keeper's figure as one body, pushed back by
// its ForceRagdoll and toppling over, on the layer of fallen figures (a ball flies on through
// it, the ground holds it); after 2 s it keeps only its looks. One body rather than a limp
// figure of fifteen: a limp figure costs the match more than half its speed (docs/performance.md).
engine::Template fallenKeeperTemplate();

}  // namespace scenes
