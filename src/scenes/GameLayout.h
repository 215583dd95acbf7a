// Where things stand in the game scene "2".
//
// The goal is centred on x = 0 with its line at z = kGoalLineZ; the kickers face +z. Each of
// the six rounds moves a kicker 1 m closer, from 27 m out to 22 m out (ball to goal line).
// The camera stays 12 m behind the player's first ball in every round, looking 4.04° down,
// and rises from 3.06 m a little each round: all three kickers share the rounds' spots, and a
// kicker five rounds behind the player must still stand in front of the camera and inside the
// portrait view, so the camera frames the whole race instead of following the player
// (docs/architecture.md, "The race in one view"), while the player's kicker walking forward
// stays below the goal mouth ("The goal mouth in view"). The fog thins the far stadium a
// little more each round.
//
// A stroke is sampled on the pitch and, near the goal, on an invisible upright surface in the
// goal line; the shot's end marker lands 0.8 m behind the stroke's end, so a stroke that ends
// in the goal mouth sends the ball through it into the net, crossing the line close to where
// the finger lifted.
#pragma once

#include "engine/Math.h"

#include <array>

namespace scenes::layout {

// Layers of our content (0 default, 2 left out of the stroke's rays).
inline constexpr int kDrawOnlyLayer = 8;  // hit by the stroke's rays, ignored by the ball's sweep
// Every ball: balls never touch each other, and a ball's sweep looks through the others, so the
// spent balls lying about never stop, deflect or pull back a later shot.
inline constexpr int kBallLayer = 9;
// Figures knocked over (the keeper's ragdoll): a ball flies on through them, untouched.
inline constexpr int kFallenLayer = 10;
// The keeper's feet box, which holds it on the pitch and never meets its own limbs.
inline constexpr int kKeeperFeetLayer = 11;

inline constexpr float kGoalLineZ = 28;
inline constexpr float kGoalHalfWidth = 4;  // inner edge of the posts
inline constexpr float kGoalHeight = 3;     // underside of the crossbar
inline constexpr float kGoalDepth = 2.2f;
inline constexpr float kPostRadius = 0.09f;
// The front of the wall behind the goal that stops missed balls, lined with the boards.
inline constexpr float kMissWallZ = kGoalLineZ + kGoalDepth + 1.3f;

inline constexpr std::array<float, 6> kKickerZ{0, 1, 2, 3, 4, 5};
inline constexpr std::array<float, 6> kCameraZ{-11, -11, -11, -11, -11, -11};
inline constexpr std::array<float, 6> kFogEnd{110, 104, 98, 92, 86, 80};
inline constexpr float kCameraHeight = 3.06f;  // in round 0
// The camera rises 0.15 m a round: the player's kicker, a metre nearer the goal each round,
// stays below the goal mouth on the screen (docs/architecture.md, "The goal mouth in view").
inline constexpr std::array<float, 6> kCameraHeights{3.06f, 3.21f, 3.36f, 3.51f, 3.66f, 3.81f};
inline constexpr float kCameraPitch = 4.04f;
inline constexpr float kCameraFieldOfView = 60;

// The kickers, left to right: opponent 0 (red), the player (blue), opponent 1 (yellow). Each
// ball rests 1 m in front of its kicker and 0.6 m to its right (everyone kicks right-footed).
inline constexpr float kPlayerKickerX = -0.6f;
inline constexpr engine::Vec3 kBallOffset{0.6f, 0.25f, 1.0f};
inline constexpr float kBallRadius = 0.25f;
inline constexpr float kBallSpeed = 8;

// Where a kicker's name label stands, from the kicker's feet.
inline constexpr engine::Vec3 kNameLabelOffset{0, 0.2f, -1.1f};

inline constexpr float kKeeperZ = kGoalLineZ - 0.9f;

// The opponents shoot from the player's distance of each round, beside the player, each ball
// on its own spot (x below). An opponent's object stands where its ball rests, as the
// opponents' walks keep the spot there; the figure stands a little behind and left of it, as a
// right-footed kicker behind its ball. Near enough to the middle to be wholly in view when
// they stand five rounds behind the player, far enough out to keep clear of the goal mouth and
// of the player's shots when they stand five rounds ahead.
inline constexpr float kOpponent0BallX = -2.1f;
inline constexpr float kOpponent1BallX = 2.7f;
inline constexpr engine::Vec3 kOpponentFigureOffset{-0.55f, 0, -0.45f};
inline constexpr float kOpponentBallSpeed = 8;
// The opponents' flight points: the middle one above the pitch in front of the nearest
// round's spot, the last one behind the goal line; the path setter moves them sideways and
// the last one up or down.
inline constexpr engine::Vec3 kOpponentMiddlePoint{0, 2.6f, 22};
inline constexpr engine::Vec3 kOpponentLastPoint{0, 1.5f, kGoalLineZ + 0.8f};

}  // namespace scenes::layout
