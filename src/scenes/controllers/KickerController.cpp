// The kicker: stands until "Kick" is set, then plays one kick with
// the right foot and goes back to standing. "Kick" is a bool that the shooting code holds
// true for a moment; the kick plays once per rise because it leaves only at its end.
#include "scenes/controllers/Controllers.h"

namespace scenes::controllers {
namespace {

using B = engine::HumanBone;

const Pose kStand = {
    {B::LeftUpperArm, {0, 0, -8}},
    {B::RightUpperArm, {0, 0, 8}},
    {B::LeftLowerArm, {-12, 0, 0}},
    {B::RightLowerArm, {-12, 0, 0}},
};
// Standing still: a still clip costs nothing once posed, and the match has three kickers
// standing most of the time.
engine::ClipRef idle() { return clip("KickerIdle", 1, true, {{0, kStand}}); }

// Right leg back, swing through the ball, follow through, settle.
engine::ClipRef kick() {
    const Pose windUp = {
        {B::Spine, {-6, 0, 0}},
        {B::RightUpperLeg, {45, 0, 0}},
        {B::RightLowerLeg, {80, 0, 0}},
        {B::RightFoot, {25, 0, 0}},
        {B::LeftUpperLeg, {-10, 0, 0}},
        {B::LeftLowerLeg, {18, 0, 0}},
        {B::LeftUpperArm, {-30, 0, -35}},
        {B::RightUpperArm, {25, 0, 20}},
        {B::LeftLowerArm, {-30, 0, 0}},
        {B::RightLowerArm, {-20, 0, 0}},
    };
    const Pose strike = {
        {B::Spine, {4, 0, 0}},
        {B::RightUpperLeg, {-25, 0, 0}},
        {B::RightLowerLeg, {15, 0, 0}},
        {B::RightFoot, {10, 0, 0}},
        {B::LeftUpperLeg, {-5, 0, 0}},
        {B::LeftLowerLeg, {20, 0, 0}},
        {B::LeftUpperArm, {20, 0, -40}},
        {B::RightUpperArm, {-25, 0, 15}},
        {B::LeftLowerArm, {-20, 0, 0}},
        {B::RightLowerArm, {-30, 0, 0}},
    };
    const Pose followThrough = with(strike, {
        {B::Spine, {8, 0, 0}},
        {B::RightUpperLeg, {-70, 0, 0}},
        {B::RightLowerLeg, {10, 0, 0}},
    });
    return clip("Kick", kKickSeconds, false,
                {{0, kStand},
                 {0.22f, windUp, {0, -0.03f, -0.05f}},
                 {kKickStrikeSeconds, strike, {0, -0.02f, 0.06f}},
                 {0.5f, followThrough, {0, 0, 0.1f}},
                 {0.9f, kStand}});
}

}  // namespace

engine::ControllerRef kicker() {
    static const engine::ControllerRef controller = [] {
        using engine::ConditionMode;
        std::vector<engine::AnimatorState> states = {
            {"Idle", engine::Motion::clip(idle()), {{"Kick", {{"Kick", ConditionMode::If}}, -1, 0.08f}}},
            {"Kick", engine::Motion::clip(kick()), {{"Idle", {}, 0.85f, 0.15f}}},
        };
        return std::make_shared<const engine::AnimatorController>(
            "Kicker", std::vector<engine::AnimatorParameter>{{"Kick", engine::ParameterType::Bool}}, std::move(states));
    }();
    return controller;
}

}  // namespace scenes::controllers
