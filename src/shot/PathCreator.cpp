/*
 * Gathers ray hits into Points while the finger is down and, once it lifts, runs KeepReleasePoint,
 * BuildShotPath and PlaceMarkersAndFire in turn. These stages share Points: it holds the stroke
 * first, then the whole path from the ball to the end point, and it stays filled after the shot.
 * The steps must keep this order, because enabling the kicker at the end starts the shot from the
 * markers and the goal zone set before it.
 */
#include "shot/PathCreator.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "shot/MatchRules.h"
#include "shot/Player.h"

#include <algorithm>

using engine::Vec3;

namespace {

constexpr float kMinPointSpacing = 1.0f;
// The point under the finger when it lifts ends the stroke unless it lies this close to the
// last kept point: the ball goes where the finger let go, not up to a metre short of it.
constexpr float kReleasePointSlack = 0.03f;
// Floor for the stroke's points and, in BuildShotPath, for the ball's own spot too.
constexpr float kMinHeight = 0.2f;
constexpr float kEndPointReach = 0.8f;
// Serves twice: as the least sideways bend that moves the middle marker, and as the half width of
// the central goal zone.
constexpr float kBendThreshold = 0.2f;
constexpr float kTopHeight = 1.0f;
// Compared with the end marker's z under its root, whereas the 5.0 that replaces it is a world z.
constexpr float kMinEndLocalZ = 3.0f;
constexpr float kMinEndWorldZ = 5.0f;

Vec3 RaisedToMinHeight(Vec3 p) {
    p.y = std::max(p.y, kMinHeight);
    return p;
}

}  // namespace

void PathCreator::start() {
    lineRenderer = getComponent<engine::LineRenderer>();
}

void PathCreator::update() {
    // Before play begins nothing counts, and once anyone has finished no shot may score.
    const MatchRules* rules = MatchRules::current();
    if (!rules || !rules->ShotsCount()) return;

    if (engine::Input::getButtonDown("Fire1")) {
        waitForPress_ = false;
        BeginStroke();
    }
    // After a pause the finger may still be down; without this check the rest of its drag would be
    // sampled as a stroke.
    if (waitForPress_) return;
    if (engine::Input::getButton("Fire1")) {
        SampleStroke();
        return;
    }
    // Points is still filled after a shot, so without ismove the release would run again on every
    // frame without a press.
    if (!Points.empty() && !ismove) Release();
}

void PathCreator::onApplicationPause(bool paused) {
    // A shot already released keeps its path; only a stroke still being drawn is dropped.
    if (!paused || ismove) return;
    waitForPress_ = true;
    Points.clear();
    releasePoint_.reset();
    ShowPoints();
}

void PathCreator::BeginStroke() {
    Points.clear();
    releasePoint_.reset();
    if (!Parabolaroot) return;
    // Markers of the last shot must go: three old and three new ones would make six, an even
    // number that the flight refuses.
    const std::vector<engine::Transform*> markers = Parabolaroot->transform().children();
    for (engine::Transform* marker : markers) engine::destroy(&marker->gameObject());
}

void PathCreator::SampleStroke() {
    if (const MatchRules* rules = MatchRules::current(); rules && rules->RoundChangeGliding()) return;
    const engine::Camera* camera = gameObject().scene().mainCamera();
    if (!camera) return;
    const auto hit = engine::Physics::raycast(camera->screenPointToRay(engine::Input::mousePosition()), engine::kInfinity,
                                              strokeLayers);
    if (!hit) return;
    // Updated by every hit, even one too close to be kept, so it is current when the finger lifts.
    // A ray that misses leaves the previous hit in place.
    releasePoint_ = RaisedToMinHeight(hit->point);
    if (DistanceToLastPoint(hit->point) > kMinPointSpacing) {
        Points.push_back(*releasePoint_);
        ShowPoints();
    }
}

void PathCreator::KeepReleasePoint() {
    // If the last kept point is at z 5 and the finger lifts at z 5.6, the gap of 0.6 was too short
    // for sampling but exceeds 0.03, so the point is added here.
    if (releasePoint_ && DistanceToLastPoint(*releasePoint_) > kReleasePointSlack) Points.push_back(*releasePoint_);
    releasePoint_.reset();
}

void PathCreator::Release() {
    ismove = true;
    KeepReleasePoint();
    BuildShotPath();
    PlaceMarkersAndFire();
}

void PathCreator::BuildShotPath() {
    std::vector<Vec3> path;
    path.reserve(Points.size() + 2);
    path.push_back(_ball->position());
    path.insert(path.end(), Points.begin(), Points.end());
    for (Vec3& p : path) p = RaisedToMinHeight(p);
    const Vec3 last = path.back();
    path.push_back(Vec3(last.x, last.y, last.z + kEndPointReach));
    Points = std::move(path);

    // With m = 6 the control points are entries 2, 3 and 5; with an odd m such as 5 the first two
    // are both entry 2. Release needs at least one stroke point, so m is at least 3.
    const size_t m = Points.size();
    DrawQuadraticCurve(Points[(m - 1) / 2], Points[m - 1 - (m - 1) / 2], Points[m - 1]);
}

void PathCreator::DrawQuadraticCurve(const Vec3& point0, const Vec3& Point1, const Vec3& point2) {
    // The control points may be entries of Points itself, which the loop overwrites.
    const Vec3 p0 = point0, p1 = Point1, p2 = point2;
    const size_t m = Points.size();
    // For m = 6 this rewrites entries 3 and 4 with t = 0.3 and 0.4. The last entry is left alone,
    // so the path still finishes at the end point.
    for (size_t i = m / 2; i + 2 <= m; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numberpoint);
        Points[i] = CalculateQuadraticeBezierPoint(t, p0, p1, p2);
    }
    ShowPoints();
}

Vec3 PathCreator::CalculateQuadraticeBezierPoint(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void PathCreator::PlaceMarkersAndFire() {
    engine::Scene& scene = gameObject().scene();
    engine::Transform& root = Parabolaroot->transform();
    const size_t m = Points.size();

    engine::Transform& start = scene.createObject("0", &root)->transform();
    start.setPosition(Points[0]);
    engine::Transform& end = scene.createObject("2", &root)->transform();
    end.setPosition(Points[m - 1]);
    // The bend marker is placed in world space first and joins the root only after the bend
    // and the classification, so the wind on the end marker never moves it.
    engine::Transform& bend = scene.createObject("1")->transform();
    bend.setPosition((start.position() + end.position()) * 0.5f);

    const Vec3 curvePoint = Points[m / 2];
    // With start x 0, end x 1 and curve x 1.1, the midpoint is 0.5 and the bend 0.6, so the marker
    // moves to x 1.1. Its height stays halfway between start and end.
    const float bendAmount = curvePoint.x - bend.position().x;

    Vec3 endLocal = end.localPosition();
    endLocal.x += WindIntensity;
    end.setLocalPosition(endLocal);

    if (bendAmount > kBendThreshold || bendAmount < -kBendThreshold) {
        Vec3 p = bend.position();
        p.x = curvePoint.x;
        bend.setPosition(p);
    }
    _BallDirection = Classify(bend.position(), _BallDirection);
    bend.setParent(&root, true);

    if (end.localPosition().z < kMinEndLocalZ) {
        Vec3 p = end.position();
        p.z = kMinEndWorldZ;
        end.setPosition(p);
    }

    if (_Player)
        if (Player* player = _Player->getComponent<Player>()) player->setEnabled(true);
    if (lineRenderer) lineRenderer->setEnabled(false);
    if (MatchRules* rules = MatchRules::current()) rules->DecideSlowMotion();
}

Direction PathCreator::Classify(const Vec3& bend, Direction previous) {
    using D = Direction;
    // A height of exactly 1.0 counts as down.
    const bool top = bend.y > kTopHeight;
    if (bend.x > -kBendThreshold && bend.x < kBendThreshold) return top ? D::CenterTop : D::CeterDown;
    if (bend.x < -kBendThreshold) return top ? D::TopLeft : D::DownLeft;
    if (bend.x > kBendThreshold) return top ? D::TopRight : D::DownRight;
    return previous;  // exactly on a zone border
}

void PathCreator::ClearAll() {
    Points.clear();
    // The shot hid the line, so it is emptied and shown again here for the next stroke.
    if (lineRenderer) {
        lineRenderer->setPositionCount(0);
        lineRenderer->setEnabled(true);
    }
    ismove = false;
}

float PathCreator::DistanceToLastPoint(const Vec3& point) const {
    if (Points.empty()) return engine::kInfinity;
    return engine::distance(Points.back(), point);
}

void PathCreator::ShowPoints() {
    if (!lineRenderer) return;
    lineRenderer->setPositionCount(static_cast<int>(Points.size()));
    lineRenderer->setPositions(Points);
}

void PathCreator::Restart() {
    engine::SceneManager::loadScene("SampleScene");
}
