// PathCreator: turns the player's finger stroke into a shot.
//
// While "Fire1" is held it casts a ray from the main camera through the pointer and keeps a
// hit point whenever it lies more than 1.0 from the last kept one (heights below 0.2 are
// raised to 0.2), drawing the stroke with the line renderer on its own object. On the first
// frame without a press it keeps the last point under the finger as the stroke's end (unless
// it lies within a few centimetres of the last kept point), so the shot ends where the finger
// let go; then it turns the stroke into the shot path (ball spot, stroke, end point
// 0.8 further on, the second half rewritten as a quadratic curve), places the flight markers
// "0", "1" and "2" under `Parabolaroot`, shifts the end marker by the wind, classifies the
// shot into a goal zone, enables the kicker's `Player` and asks the scoreboard whether the
// shot runs in slow motion.
//
// One stroke gives at most one shot: `ismove` stays set until the match controller hands out
// the next ball and calls ClearAll(). Nothing happens before the match has started, and no
// point is kept while the scoreboard glides the camera or the ball to the next round's spot.
// A pause (focus lost, the app sent away) drops the stroke being drawn: it is not what the
// player meant to shoot, so nothing is kept or fired until the finger is pressed afresh.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "shot/KeeperDive.h"

#include <cstdint>
#include <optional>
#include <vector>

class PathCreator : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> Points;
    bool ismove = false;
    engine::Ref<engine::Transform> _ball;
    engine::Ref<engine::GameObject> _Player;
    engine::Ref<engine::GameObject> Parabolaroot;
    float WindIntensity = 0;
    // The layers the stroke's rays land on. The scene leaves the balls out: a ball flying
    // under the finger (an opponent's shot crossing the view) is not where the player draws.
    uint32_t strokeLayers = engine::Layers::DefaultRaycastMask;
    Direction _BallDirection = Direction::TopLeft;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    // Forgets the stroke and makes the line visible again for the next one.
    void ClearAll();
    // Distance from the last kept point; infinity while there is none.
    float DistanceToLastPoint(const engine::Vec3& point) const;
    // Rewrites the second half of Points as a quadratic curve and draws all of them.
    void DrawQuadraticCurve(const engine::Vec3& point0, const engine::Vec3& Point1, const engine::Vec3& point2);
    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2; t is not clamped.
    static engine::Vec3 CalculateQuadraticeBezierPoint(float t, const engine::Vec3& p0, const engine::Vec3& p1,
                                                       const engine::Vec3& p2);
    void Restart();
    // The goal zone of a bend point: Top above height 1.0; Left/Right beyond 0.2 either side of
    // the goal's centre line; a point exactly on a side border keeps the previous zone.
    static Direction Classify(const engine::Vec3& bend, Direction previous);

private:
    void BeginStroke();
    void SampleStroke();
    void Release();
    void KeepReleasePoint();
    void BuildShotPath();
    void PlaceMarkersAndFire();
    void ShowPoints();

    int32_t numberpoint = 10;
    std::optional<engine::Vec3> releasePoint_;  // the last hit under the finger, height-clamped
    bool waitForPress_ = false;  // a pause dropped the stroke; the finger still down is ignored
};
