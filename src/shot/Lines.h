// Lines: draws a smooth quadratic curve from `point0` bent towards `Point1` to `point2`, every
// frame, with its line renderer.
//
// The curve loop fills 49 of the 50 positions (t = 0.02 to 0.98); the 50th is the end point
// itself (t = 1), so the drawn curve reaches `point2` instead of dropping back to the origin.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Transform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Lines : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> point0, Point1, point2;

    void start() override;
    void update() override;  // redraws the curve when one of its three points has moved

    void DrawQuadraticCurve();
    void DrawLinearCurve();  // the straight line from point0 to Point1; not drawn by the frame

private:
    std::int32_t numberpoint = 50;
    std::vector<engine::Vec3> Positon = std::vector<engine::Vec3>(50, engine::Vec3(0));
    std::optional<std::array<engine::Vec3, 3>> drawnFor_;  // the points of the curve on screen
};
