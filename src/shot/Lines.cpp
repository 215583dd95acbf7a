#include "shot/Lines.h"

#include "shot/PathCreator.h"

void Lines::start() {
    lineRenderer->setPositionCount(numberpoint);
}

// The same three points draw the same curve: it is only worked out again when one moved.
void Lines::update() {
    const std::array<engine::Vec3, 3> points{point0->position(), Point1->position(), point2->position()};
    if (drawnFor_ == points) return;
    DrawQuadraticCurve();
    drawnFor_ = points;
}

void Lines::DrawQuadraticCurve() {
    const engine::Vec3 p0 = point0->position(), p1 = Point1->position(), p2 = point2->position();
    for (std::int32_t i = 1; i < numberpoint; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numberpoint);
        Positon[static_cast<size_t>(i - 1)] = PathCreator::CalculateQuadraticeBezierPoint(t, p0, p1, p2);
    }
    Positon.back() = p2;
    lineRenderer->setPositions(Positon);
}

void Lines::DrawLinearCurve() {
    const engine::Vec3 p0 = point0->position(), p1 = Point1->position();
    for (std::int32_t i = 1; i < numberpoint; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numberpoint);
        Positon[static_cast<size_t>(i - 1)] = p0 + t * (p1 - p0);
    }
    Positon.back() = p1;
    lineRenderer->setPositions(Positon);
    drawnFor_.reset();  // the next frame puts the curve back
}
