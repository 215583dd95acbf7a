// TargetPointSetter: keeps the two target figures of the match in play.
//
// One per game scene, registered in `_targetpointsetter` on creation. On the frame after the
// first it places both figures; a knocked-down figure (Target) hands itself over through
// setPoints, which takes it out at once and, 2 s later, places every figure that is out.
// A placement draws a point index that is neither figure's last one (both start at 0, so the
// first placement never takes point 0): points 0 to 4 hang the figure in one of three
// hanging poses with its box centred at y −0.08, points 5 on stand it at the side in one of
// two standing poses with its box centred at y 0.8.
//
// Two knock-downs within 2 s run two waits: each places whatever is out when it ends, so the
// second figure comes back with the first wait and the second wait finds nothing to do.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <cstdint>
#include <vector>

class TargetPointSetter : public engine::Behaviour {
public:
    static constexpr float kReturnSeconds = 2;
    static constexpr int kHangingPoints = 5;  // indices 0 to 4 hang; the rest stand
    static constexpr float kHangingColliderY = -0.08f;
    static constexpr float kStandingColliderY = 0.8f;

    static engine::Ref<TargetPointSetter> _targetpointsetter;

    engine::Ref<engine::GameObject> _target;   // target 0
    engine::Ref<engine::GameObject> _target1;  // target 1
    std::vector<engine::Ref<engine::Transform>> _points;

    void awake() override;
    void start() override;  // places both figures on the next frame

    // Takes the knocked-down figure `_g` out and places the figures that are out 2 s later.
    void setPoints(engine::GameObject* _g);
    void Target0();
    void Target1();

    // The point index each figure was last given (for tests and the bot's eye).
    std::int32_t lastPointOf0() const { return F_LastNumber; }
    std::int32_t lastPointOf1() const { return S_LastNumber; }

private:
    engine::Routine GoForit(engine::Ref<engine::GameObject> _g);
    // Draws a point that is neither `own` nor `other`, gives it to `figure` and poses it.
    std::int32_t Place(engine::GameObject& figure, std::int32_t first, std::int32_t second);
    void Pose(engine::GameObject& figure, std::int32_t point) const;

    std::int32_t F_LastNumber = 0;
    std::int32_t S_LastNumber = 0;
};
