// What a ball does to the figures in the lane: the walking obstacles and the pyramids.
//
// The figures' own colliders decide, through the ball's outcome operations (BallBehaviour):
// TargetHit on every limb of the match's walking obstacles, RagdollperAll on the limbs of
// pyramid figures and of other knock-down figures. Only a ball in play counts (a figure
// falling onto a ball waiting on its spot does nothing to it), and each ball only its first
// figure (`isballgettouched`):
//   - a fever ball goes through: the figure is taken away (an obstacle is destroyed and the
//     spawner sends a replacement; a pyramid comes down and the figure is hidden), its limp
//     copy "Funny1" flies off, the ball earns its bonus and flies on;
//   - any other ball knocks the figure over and drops out of its flight.
// Each knock-down plays the hit cue and counts on the ball's competitor (a figure already
// down does not count again, a fever ball's always does); the player feels a walking obstacle
// as a heavy impulse and a pyramid as a medium one.
#pragma once

class BallBehaviour;
class MoveObstacle;
class RagdollHelper;

void HitObstacle(BallBehaviour& ball, MoveObstacle& obstacle);
// `figure` is the pyramid figure whose limb the ball touched.
void HitPyramidFigure(BallBehaviour& ball, RagdollHelper& figure);
