// Where a body moved by physics is drawn: between its last two stepped poses.
//
// Physics steps at 50 Hz and the display runs at its own rate, so a body drawn at its stepped
// pose stands still on some frames and jumps on others. When a renderer draws, the physics
// write-back records each body's pose after each of its steps (placeStepped); at the end of
// a frame the engine gives the share of the next step already elapsed (endFrame), and the
// renderer draws every recorded body, with what hangs below it, at the pose that far between
// the two (matrix). The transforms keep the stepped pose: the game's logic, the contacts and
// the next step read nothing else. A body that game code moved after its step (a teleport, a
// ball frozen in the net) or that the last step left in place is drawn where it is.
//
// Off until a renderer switches it on (headless matches record nothing).
#pragma once

#include "engine/Math.h"

namespace engine {

class Transform;

namespace RenderPose {

void setEnabled(bool on);
bool enabled();
// Engine: a fixed step begins; poses recorded in earlier steps are no longer the last step's.
void beginStep();
// Engine: physics writes a body's stepped world pose and remembers it with the one before.
void placeStepped(Transform& t, const Vec3& position, const Quat& rotation);
// Engine: the frame's steps are done; `blend` (0..1) of the next step has elapsed.
void endFrame(float blend);
// The world matrix to draw `t` with: its own, moved with the nearest recorded body among it
// and its parents to that body's blended pose.
Mat4 matrix(const Transform& t);
// Forgets every recorded pose (a scene load).
void clear();

}  // namespace RenderPose
}  // namespace engine
