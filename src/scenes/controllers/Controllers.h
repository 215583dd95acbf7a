// The animation controllers of the game's figures and of the wind arrow, one file each
// (KickerController.cpp, KeeperController.cpp, WalkerController.cpp, WindArrowController.cpp),
// clips written as small tables of key poses. Each is built once and shared by every figure of its kind.
//
// Angles are local bone rotations in degrees from the rest pose (standing straight, arms
// hanging; Figures.h), Transform euler order. For a figure facing +z: x > 0 on a leg or an
// arm swings it back, x > 0 on a lower leg bends the knee, x < 0 on a lower arm bends the
// elbow, x > 0 on the spine, chest or head leans forward; z < 0 lifts a left arm or leg
// outwards (z > 0 a right one).
#pragma once

#include "engine/Animator.h"

#include <vector>

namespace scenes::controllers {

// "Kick" (bool): Idle -> Kick as it turns true -> back to Idle at the end of the kick.
engine::ControllerRef kicker();
// The kick's clip: its length and the moment the swinging foot meets the ball, in seconds;
// the player's kicker starts its kick there, as the ball leaves at the release.
inline constexpr float kKickSeconds = 0.9f;
inline constexpr float kKickStrikeSeconds = 0.36f;
// "Moving" (bool) walks, blended by "Left"/"Right" (floats); "Jump" (bool) dives, chosen by
// "JumpValueX" (0 low, 1 high) and "JumpValueY" (0 left, 1 right, as the kickers see it).
// Side-step clips call "Left"/"Right" as they push off and "SetAnimLOrR" as each step ends;
// dives call "GoForBallFalse" once down.
engine::ControllerRef keeper();
// "Moving" (bool): Idle <-> Walk, the walk blended by "Turn" (-1 left .. 1 right) and
// "Forward" (0 standing .. 1 full stride); each foot landing calls "Step".
engine::ControllerRef walker();
// "Hang0", "Hang1", "Hang2" (hanging from the bar, the body below the root) and "Side0",
// "Side1" (standing) (bools): the pose whose bool is set, at once. TargetController.cpp.
engine::ControllerRef target();
// How far a hanging pose lowers the figure below its root (its hands 1.05 m above the root).
inline constexpr float kTargetHangDrop = -1.06f;
// One pose: the knocked-down target figure letting go.
engine::ControllerRef targetFallen();
// "Wind_Number" (float): "Wind_Left" while it is below 0.5, "Wind_Right" above; each flutters
// the arrow's gust streaks (its "Hips" part), the one the mirror of the other on screen.
engine::ControllerRef windArrow();

// Authoring helpers.
using Pose = std::vector<engine::BoneAngles>;
// The same pose with left and right swapped.
Pose mirrored(const Pose& pose);
// The bones of `base` with `over` laid on top (bones in both take `over`'s angles).
Pose with(const Pose& base, const Pose& over);
engine::ClipRef clip(const char* name, float length, bool loop, const std::vector<engine::KeyPose>& keys,
                     std::vector<engine::ClipEvent> events = {});

}  // namespace scenes::controllers
