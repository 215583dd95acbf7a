// The wind arrow: the gust streaks behind its chevrons (its "Hips" part) flutter in the
// wind. "Wind_Left" flutters them counter-clockwise, "Wind_Right" clockwise: the arrow of a
// wind towards +x is turned half round, so both flutter the streaks' free end upwards and the
// two states show on screen as mirror images of each other, as the two winds are.
#include "scenes/controllers/Controllers.h"

namespace scenes::controllers {
namespace {

using B = engine::HumanBone;

constexpr float kFlutter = 14;     // degrees at the top of a gust
constexpr float kGustLength = 1.1f;

engine::ClipRef gust(const char* name, float turn) {
    return clip(name, kGustLength, true,
                {{0, {{B::Hips, {0, 0, 0}}}},
                 {0.35f * kGustLength, {{B::Hips, {0, 0, turn}}}},
                 {0.6f * kGustLength, {{B::Hips, {0, 0, 0.3f * turn}}}},
                 {kGustLength, {{B::Hips, {0, 0, 0}}}}});
}

}  // namespace

engine::ControllerRef windArrow() {
    static const engine::ControllerRef controller = [] {
        using engine::ConditionMode;
        std::vector<engine::AnimatorState> states = {
            {"Wind_Left", engine::Motion::clip(gust("GustLeft", kFlutter)),
             {{"Wind_Right", {{"Wind_Number", ConditionMode::Greater, 0.5f}}, -1, 0}}},
            {"Wind_Right", engine::Motion::clip(gust("GustRight", -kFlutter)),
             {{"Wind_Left", {{"Wind_Number", ConditionMode::Less, 0.5f}}, -1, 0}}},
        };
        return std::make_shared<const engine::AnimatorController>(
            "WindArrow", std::vector<engine::AnimatorParameter>{{"Wind_Number", engine::ParameterType::Float}},
            std::move(states));
    }();
    return controller;
}

}  // namespace scenes::controllers
