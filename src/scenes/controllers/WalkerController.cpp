// The walking figure: idles until "Moving", then walks. The walk is a 2D blend by "Forward"
// and "Turn": straight ahead at (1, 0), turning left at (1, -1) and right at (1, 1), and
// standing still at (0, 0), so a figure slowing down shortens its stride.
#include "scenes/controllers/Controllers.h"

namespace scenes::controllers {
namespace {

using B = engine::HumanBone;

const Pose kArmsDown = {
    {B::LeftUpperArm, {0, 0, -6}},
    {B::RightUpperArm, {0, 0, 6}},
    {B::LeftLowerArm, {-10, 0, 0}},
    {B::RightLowerArm, {-10, 0, 0}},
};

// Half a stride: the left leg forward, the right arm forward.
Pose leftStep(float turn) {
    return {
        {B::Spine, {4, turn * 6, 0}},
        {B::Chest, {0, turn * 6, 0}},
        {B::Head, {0, turn * 10, 0}},
        {B::LeftUpperLeg, {-28, 0, 0}},
        {B::LeftLowerLeg, {8, 0, 0}},
        {B::RightUpperLeg, {18, 0, 0}},
        {B::RightLowerLeg, {30, 0, 0}},
        {B::RightFoot, {-10, 0, 0}},
        {B::LeftUpperArm, {22, 0, -6}},
        {B::RightUpperArm, {-24, 0, 6}},
        {B::LeftLowerArm, {-15, 0, 0}},
        {B::RightLowerArm, {-30, 0, 0}},
    };
}

// Both feet passing under the body, the stepping knee bent.
Pose passing(const Pose& step) {
    Pose p = with(step, {
        {B::LeftUpperLeg, {-4, 0, 0}},
        {B::LeftLowerLeg, {4, 0, 0}},
        {B::RightUpperLeg, {-12, 0, 0}},
        {B::RightLowerLeg, {45, 0, 0}},
        {B::LeftUpperArm, {0, 0, -6}},
        {B::RightUpperArm, {0, 0, 6}},
    });
    return p;
}

// One loop is two steps; "Step" is called as each foot lands.
engine::ClipRef walk(const char* name, float turn) {
    const Pose left = leftStep(turn);
    const Pose right = mirrored(leftStep(-turn));
    return clip(name, 1.0f, true,
                {{0, left, {0, -0.02f, 0}},
                 {0.25f, passing(left), {0, 0.015f, 0}},
                 {0.5f, right, {0, -0.02f, 0}},
                 {0.75f, mirrored(passing(mirrored(right))), {0, 0.015f, 0}}},
                {{0, "Step"}, {0.5f, "Step"}});
}

engine::ClipRef stand() {
    return clip("WalkerIdle", 3.0f, true,
                {{0, kArmsDown},
                 {1.5f, with(kArmsDown, {{B::Head, {0, 12, 0}}, {B::Chest, {-2, 0, 0}}}), {0, 0.01f, 0}},
                 {3.0f, kArmsDown}});
}

}  // namespace

engine::ControllerRef walker() {
    static const engine::ControllerRef controller = [] {
        using engine::ConditionMode;
        const engine::ClipRef idle = stand();
        const engine::Motion walking = engine::Motion::blend2D(
            "Turn", "Forward",
            {{idle, {0, 0}}, {walk("WalkForward", 0), {0, 1}}, {walk("WalkLeft", -1), {-1, 1}},
             {walk("WalkRight", 1), {1, 1}}});
        std::vector<engine::AnimatorState> states = {
            {"Idle", engine::Motion::clip(idle), {{"Walk", {{"Moving", ConditionMode::If}}, -1, 0.25f}}},
            {"Walk", walking, {{"Idle", {{"Moving", ConditionMode::IfNot}}, -1, 0.25f}}},
        };
        return std::make_shared<const engine::AnimatorController>(
            "Walker",
            std::vector<engine::AnimatorParameter>{{"Moving", engine::ParameterType::Bool},
                                                   {"Forward", engine::ParameterType::Float, 1},
                                                   {"Turn", engine::ParameterType::Float}},
            std::move(states));
    }();
    return controller;
}

}  // namespace scenes::controllers
