// The target figures around the goal: three hanging poses ("Hang0", "Hang1", "Hang2"), each
// with the hands up at the crossbar and the body lowered below the figure's root, and two
// standing poses ("Side0", "Side1"). One pose bool is set at each placement; every state
// goes straight to the pose whose bool is set, with no cross-fade (the figure has just been
// moved to a new point). The knocked-down figure's ragdoll has a controller of its own with
// one pose: arms flung up, as if it had just let go.
#include "scenes/controllers/Controllers.h"

#include <array>
#include <string>

namespace scenes::controllers {
namespace {

using B = engine::HumanBone;

// A hanging figure's hands grip 1.05 m above its root; its feet hang 1.05 m below it.
constexpr engine::Vec3 kHangDrop{0, kTargetHangDrop, 0};

const Pose kBothArmsUp = {
    {B::LeftUpperArm, {-172, 0, -12}},
    {B::RightUpperArm, {-172, 0, 12}},
    {B::LeftLowerArm, {-6, 0, 0}},
    {B::RightLowerArm, {-6, 0, 0}},
    {B::Head, {-8, 0, 0}},
};

// Straight down, the legs swinging a little.
engine::ClipRef hangStraight() {
    const Pose ahead = with(kBothArmsUp, {{B::LeftUpperLeg, {-10, 0, 0}}, {B::RightUpperLeg, {-10, 0, 0}},
                                          {B::LeftLowerLeg, {6, 0, 0}}, {B::RightLowerLeg, {6, 0, 0}}});
    const Pose behind = with(kBothArmsUp, {{B::LeftUpperLeg, {8, 0, 0}}, {B::RightUpperLeg, {8, 0, 0}},
                                           {B::LeftLowerLeg, {4, 0, 0}}, {B::RightLowerLeg, {4, 0, 0}}});
    return clip("TargetHang0", 2.4f, true, {{0, ahead, kHangDrop}, {1.2f, behind, kHangDrop}, {2.4f, ahead, kHangDrop}});
}

// Knees pulled up to the chest.
engine::ClipRef hangTucked() {
    const Pose tucked = with(kBothArmsUp, {{B::LeftUpperLeg, {-75, 0, -6}}, {B::RightUpperLeg, {-75, 0, 6}},
                                           {B::LeftLowerLeg, {95, 0, 0}}, {B::RightLowerLeg, {95, 0, 0}},
                                           {B::LeftFoot, {-20, 0, 0}}, {B::RightFoot, {-20, 0, 0}}});
    return clip("TargetHang1", 1, true, {{0, tucked, kHangDrop + engine::Vec3(0, 0.12f, 0)}});
}

// Hanging by the left hand, waving the right arm and kicking the legs apart.
engine::ClipRef hangOneHand() {
    const Pose base = {
        {B::LeftUpperArm, {-172, 0, -6}},
        {B::LeftLowerArm, {-4, 0, 0}},
        {B::Spine, {0, 0, 6}},
        {B::LeftUpperLeg, {-6, 0, -14}},
        {B::RightUpperLeg, {-6, 0, 14}},
        {B::RightLowerLeg, {20, 0, 0}},
    };
    const Pose waveOut = with(base, {{B::RightUpperArm, {0, 0, 100}}, {B::RightLowerArm, {-30, 0, 0}}});
    const Pose waveUp = with(base, {{B::RightUpperArm, {0, 0, 140}}, {B::RightLowerArm, {-10, 0, 0}}});
    return clip("TargetHang2", 1.2f, true, {{0, waveOut, kHangDrop}, {0.6f, waveUp, kHangDrop}, {1.2f, waveOut, kHangDrop}});
}

// Standing with both arms up: "over here!".
engine::ClipRef sideArmsUp() {
    const Pose up = {
        {B::LeftUpperArm, {-20, 0, -150}},
        {B::RightUpperArm, {-20, 0, 150}},
        {B::LeftLowerArm, {-20, 0, 0}},
        {B::RightLowerArm, {-20, 0, 0}},
        {B::LeftUpperLeg, {0, 0, -8}},
        {B::RightUpperLeg, {0, 0, 8}},
    };
    return clip("TargetSide0", 1, true, {{0, up}});
}

// Standing wide, arms spread out to the sides.
engine::ClipRef sideSpread() {
    const Pose spread = {
        {B::LeftUpperArm, {0, 0, -85}},
        {B::RightUpperArm, {0, 0, 85}},
        {B::LeftLowerArm, {-15, 0, 0}},
        {B::RightLowerArm, {-15, 0, 0}},
        {B::LeftUpperLeg, {0, 0, -14}},
        {B::RightUpperLeg, {0, 0, 14}},
        {B::LeftFoot, {0, 0, 10}},
        {B::RightFoot, {0, 0, -10}},
    };
    return clip("TargetSide1", 1, true, {{0, spread, {0, -0.03f, 0}}});
}

}  // namespace

engine::ControllerRef target() {
    static const engine::ControllerRef controller = [] {
        const std::array<std::string, 5> names{"Hang0", "Hang1", "Hang2", "Side0", "Side1"};
        const std::array<engine::ClipRef, 5> clips{hangStraight(), hangTucked(), hangOneHand(), sideArmsUp(), sideSpread()};
        std::vector<engine::AnimatorParameter> parameters;
        std::vector<engine::AnimatorState> states;
        for (size_t i = 0; i < names.size(); ++i) {
            parameters.push_back({names[i], engine::ParameterType::Bool});
            std::vector<engine::Transition> transitions;
            for (size_t j = 0; j < names.size(); ++j)
                if (j != i) transitions.push_back({names[j], {{names[j], engine::ConditionMode::If}}, -1, 0});
            states.push_back({names[i], engine::Motion::clip(clips[i]), std::move(transitions)});
        }
        return std::make_shared<const engine::AnimatorController>("Target", std::move(parameters), std::move(states));
    }();
    return controller;
}

engine::ControllerRef targetFallen() {
    static const engine::ControllerRef controller = [] {
        const Pose letGo = {
            {B::LeftUpperArm, {-150, 0, -40}},
            {B::RightUpperArm, {-150, 0, 40}},
            {B::LeftLowerArm, {-25, 0, 0}},
            {B::RightLowerArm, {-25, 0, 0}},
            {B::Spine, {-10, 0, 0}},
            {B::LeftUpperLeg, {-35, 0, -10}},
            {B::RightUpperLeg, {-20, 0, 10}},
            {B::LeftLowerLeg, {40, 0, 0}},
            {B::RightLowerLeg, {25, 0, 0}},
        };
        std::vector<engine::AnimatorState> states = {{"Fall", engine::Motion::clip(clip("TargetFall", 1, true, {{0, letGo}})), {}}};
        return std::make_shared<const engine::AnimatorController>("TargetFallen", std::vector<engine::AnimatorParameter>{},
                                                                  std::move(states));
    }();
    return controller;
}

}  // namespace scenes::controllers
