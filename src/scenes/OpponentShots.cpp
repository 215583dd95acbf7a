/*
 * Gives one opponent its ball spot, three flight points and a faint curve through them. The path
 * setter and the curve's Lines are handed the same three point transforms, so moving a point
 * affects both. The returned struct only points at objects created here.
 */
#include "scenes/OpponentShots.h"

#include "engine/Render.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"
#include "shot/DrawLine.h"
#include "shot/Lines.h"
#include "shot/SetBallPath.h"

#include <string>

namespace scenes {
namespace {

using namespace layout;

engine::Transform& addPoint(engine::GameObject& root, const char* name, const Vec3& at) {
    engine::GameObject& point = makeChild(root, name);
    point.transform().setPosition(at);
    return point.transform();
}

// Reads the path's three points as it runs, so they must be set before the call.
void addAimCurve(engine::Scene& scene, int opponent, SetBallPath& path, const Color& colour) {
    engine::GameObject& curve = makeObject(scene, "AILine" + std::to_string(opponent), nullptr);
    auto* line = curve.addComponent<engine::LineRenderer>();
    line->width = 0.06f;
    // Keeps the opponent's hue but replaces its alpha with 0.35.
    line->color = Color(colour.r, colour.g, colour.b, 0.35f);
    auto* lines = curve.addComponent<Lines>();
    lines->lineRenderer = line;
    lines->point0 = path.F_Point;
    lines->Point1 = path.M_Point;
    lines->point2 = path.L_Point;
    curve.addComponent<DrawLine>();
}

}  // namespace

OpponentShot buildOpponentShot(engine::Scene& scene, int opponent, const engine::GameObject& figure,
                               const Color& colour) {
    const std::string n = std::to_string(opponent);
    // One ball radius above the figure's position, so a ball centred here rests on the ground the
    // figure stands on.
    const Vec3 spotAt = figure.transform().position() + Vec3(0, kBallRadius, 0);
    engine::GameObject& spot = makeObject(scene, "AiBallPosition" + n, nullptr, spotAt);

    // At the world origin, so the points' positions are the pitch's own.
    engine::GameObject& root = makeObject(scene, "AIParabolaroot" + n, nullptr);
    auto* path = makeObject(scene, "SetBallPath" + n, nullptr).addComponent<SetBallPath>();
    // The first point stays on the ball spot through every walk.
    path->F_Point = &addPoint(root, "0", spotAt);
    path->F_Point->gameObject().addComponent<PinTo>()->target = &spot.transform();
    const float side = figure.transform().position().x;
    // The middle point leans half as far sideways as the figure stands: a figure at x = 4 shifts
    // it by 2. The last point is the same for every opponent.
    path->M_Point = &addPoint(root, "1", kOpponentMiddlePoint + Vec3(side / 2, 0, 0));
    path->L_Point = &addPoint(root, "2", kOpponentLastPoint);
    addAimCurve(scene, opponent, *path, colour);

    OpponentShot shot;
    shot.ballSpot = &spot.transform();
    shot.parabolaRoot = &root;
    shot.pathSetter = path;
    return shot;
}

}  // namespace scenes
