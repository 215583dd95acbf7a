// The goalkeeper: a ready stance, a side-step patrol blended by "Left"/"Right" under
// "Moving", and dives chosen by "JumpValueX"/"JumpValueY" under "Jump".
//
// Clip events (operations of the keeper's behaviour): a side-step pushes off with "Left" or
// "Right" and calls "SetAnimLOrR" as it ends; every dive calls "GoForBallFalse" once the
// keeper is down, which is what ends the dive.
#include "scenes/controllers/Controllers.h"

namespace scenes::controllers {
namespace {

using B = engine::HumanBone;

// Knees soft, arms out to the sides with open gloves.
const Pose kReady = {
    {B::Spine, {8, 0, 0}},
    {B::LeftUpperLeg, {-14, 0, -4}},
    {B::RightUpperLeg, {-14, 0, 4}},
    {B::LeftLowerLeg, {26, 0, 0}},
    {B::RightLowerLeg, {26, 0, 0}},
    {B::LeftFoot, {-12, 0, 0}},
    {B::RightFoot, {-12, 0, 0}},
    {B::LeftUpperArm, {-10, 0, -28}},
    {B::RightUpperArm, {-10, 0, 28}},
    {B::LeftLowerArm, {-25, 0, 0}},
    {B::RightLowerArm, {-25, 0, 0}},
};
const engine::Vec3 kCrouch(0, -0.05f, 0);

// Held still (free once posed: the match's keeper stands ready most of the time).
engine::ClipRef ready() { return clip("KeeperIdle", 1, true, {{0, kReady, kCrouch}}); }

// One side-step towards the keeper's left (-x); the right-hand one is its mirror.
std::vector<engine::KeyPose> sideStepLeft() {
    const Pose wide = with(kReady, {{B::LeftUpperLeg, {-14, 0, -18}}, {B::RightUpperLeg, {-14, 0, 10}}});
    const Pose together = with(kReady, {{B::LeftUpperLeg, {-14, 0, -2}}, {B::RightUpperLeg, {-14, 0, -2}}});
    return {{0, kReady, kCrouch}, {0.25f, wide, kCrouch + engine::Vec3(-0.04f, -0.02f, 0)}, {0.5f, together, kCrouch}, {0.7f, kReady, kCrouch}};
}

std::vector<engine::KeyPose> mirroredKeys(std::vector<engine::KeyPose> keys) {
    for (engine::KeyPose& k : keys) {
        k.bones = mirrored(k.bones);
        k.hips.x = -k.hips.x;
    }
    return keys;
}

// A dive to the keeper's left (-x), low or high; the right dives are mirrors.
std::vector<engine::KeyPose> diveLeft(bool high) {
    const float lift = high ? 1 : 0;
    const Pose load = with(kReady, {{B::LeftLowerLeg, {45, 0, 0}}, {B::RightLowerLeg, {45, 0, 0}}});
    const Pose stretch = {
        {B::Spine, {0, 0, -35 - 15 * lift}},
        {B::Chest, {0, 0, -15}},
        {B::Head, {0, 0, -10}},
        {B::LeftUpperArm, {0, 0, -150 - 20 * lift}},
        {B::RightUpperArm, {0, 0, 120 + 30 * lift}},
        {B::LeftLowerArm, {-5, 0, 0}},
        {B::RightLowerArm, {-5, 0, 0}},
        {B::LeftUpperLeg, {0, 0, -10}},
        {B::RightUpperLeg, {0, 0, 25}},
        {B::RightLowerLeg, {20, 0, 0}},
    };
    const Pose down = with(stretch, {{B::Spine, {0, 0, -70}}, {B::RightUpperLeg, {0, 0, 15}}});
    return {{0, kReady, kCrouch},
            {0.15f, load, engine::Vec3(0.05f, -0.15f, 0)},
            {0.45f, stretch, engine::Vec3(-0.7f, 0.1f + 0.45f * lift, 0)},
            {0.8f, down, engine::Vec3(-1.2f, -0.55f, 0)},
            {1.4f, down, engine::Vec3(-1.2f, -0.6f, 0)}};
}

engine::ClipRef sideStep(const char* name, bool toLeft) {
    const auto keys = sideStepLeft();
    return clip(name, 0.7f, true, toLeft ? keys : mirroredKeys(keys),
                {{0.1f, toLeft ? "Left" : "Right"}, {0.7f, "SetAnimLOrR"}});
}

engine::ClipRef dive(const char* name, bool toLeft, bool high) {
    const auto keys = diveLeft(high);
    return clip(name, 1.4f, false, toLeft ? keys : mirroredKeys(keys), {{1.2f, "GoForBallFalse"}});
}

}  // namespace

engine::ControllerRef keeper() {
    static const engine::ControllerRef controller = [] {
        using engine::ConditionMode;
        using engine::ParameterType;
        const engine::ClipRef idle = ready();
        const engine::Motion walking = engine::Motion::blend2D(
            "Left", "Right",
            {{idle, {0, 0}}, {sideStep("StepLeft", true), {1, 0}}, {sideStep("StepRight", false), {0, 1}}});
        const engine::Motion diving = engine::Motion::blend2D(
            "JumpValueX", "JumpValueY",
            {{dive("DiveLowLeft", true, false), {0, 0}}, {dive("DiveLowRight", false, false), {0, 1}},
             {dive("DiveLeft", true, true), {1, 0}}, {dive("DiveRight", false, true), {1, 1}}});
        const engine::Transition toDive{"Dive", {{"Jump", ConditionMode::If}}, -1, 0.1f};
        std::vector<engine::AnimatorState> states = {
            {"Idle", engine::Motion::clip(idle), {toDive, {"Walk", {{"Moving", ConditionMode::If}}, -1, 0.2f}}},
            {"Walk", walking, {toDive, {"Idle", {{"Moving", ConditionMode::IfNot}}, -1, 0.2f}}},
            {"Dive", diving, {{"Idle", {{"Jump", ConditionMode::IfNot}}, -1, 0.35f}}},
        };
        return std::make_shared<const engine::AnimatorController>(
            "Keeper",
            std::vector<engine::AnimatorParameter>{{"Moving", ParameterType::Bool},
                                                   {"Left", ParameterType::Float},
                                                   {"Right", ParameterType::Float},
                                                   {"Jump", ParameterType::Bool},
                                                   {"JumpValueX", ParameterType::Float},
                                                   {"JumpValueY", ParameterType::Float}},
            std::move(states));
    }();
    return controller;
}

}  // namespace scenes::controllers
