/*
 * Builds the ground with its top at y = 0, lays a striped grass plane on it and adds chalk
 * markings as thin shapes. The markings are measured back from kGoalLineZ towards smaller z. They
 * hang from a child that cancels the pitch's own z offset, so their coordinates can be written as
 * world positions.
 */
#include "scenes/Pitch.h"

#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace scenes {
namespace {

using engine::PrimitiveMesh;
using layout::kGoalLineZ;

constexpr float kLineWidth = 0.14f;
constexpr float kStripeWidth = 4;  // metres of each mown band along z
constexpr float kTouchlineX = 20;
constexpr float kBoxHalfWidth = 16, kBoxDepth = 14;
constexpr float kSixHalfWidth = 8, kSixDepth = 5;
constexpr float kSpotDistance = 10, kArcRadius = 7;

// Made on the first call and then shared by all the chalk markings.
const engine::Material& chalk() {
    static const engine::Material m = glowing(Color::hex(0xf4f8f4), 0.25f);
    return m;
}

// A straight line between two points on the ground.
void addLine(engine::GameObject& markings, float x0, float z0, float x1, float z1) {
    const float dx = x1 - x0, dz = z1 - z0;
    const float length = std::hypot(dx, dz);
    // The yaw is measured from the z axis because the cube is stretched along z: a line running
    // along x has dz = 0 and turns by 90 degrees.
    const float yaw = std::atan2(dx, dz) * 180.0f / std::numbers::pi_v<float>;
    // The extra kLineWidth carries each end half a width past its point, which closes the corners
    // where two lines meet.
    addVisual(markings, "Line", PrimitiveMesh::Cube, chalk(), Vec3((x0 + x1) * 0.5f, 0.01f, (z0 + z1) * 0.5f),
              Vec3(kLineWidth, 0.02f, length + kLineWidth), Vec3(0, yaw, 0), false);
}

// Three sides of a box open towards the goal line.
void addAreaLines(engine::GameObject& markings, float halfWidth, float depth) {
    const float front = kGoalLineZ - depth;
    addLine(markings, -halfWidth, kGoalLineZ, -halfWidth, front);
    addLine(markings, halfWidth, kGoalLineZ, halfWidth, front);
    addLine(markings, -halfWidth, front, halfWidth, front);
}

// The arc at the edge of the penalty area: one flat chalk ribbon, in pieces short enough that
// it looks round from every round's spot.
void addArc(engine::GameObject& markings) {
    constexpr int kPieces = 64;
    constexpr float kTop = 0.02f;  // level with the top of the straight lines
    const float spotZ = kGoalLineZ - kSpotDistance;
    const float edge = kBoxDepth - kSpotDistance;  // how far the box edge lies beyond the spot
    // The angle at which the circle crosses the front of the box: edge is 14 - 10 = 4, and
    // acos(4/7) is about 55 degrees. Drawing from -limit to limit leaves only the part outside the
    // box, with its ends on the box line.
    const float limit = std::acos(edge / kArcRadius);
    auto ribbon = std::make_shared<engine::MeshData>();
    // Runs to kPieces inclusive, since 64 pieces need 65 pairs of points.
    for (int i = 0; i <= kPieces; ++i) {
        const float t = static_cast<float>(i) / kPieces;
        const float a = -limit + 2 * limit * t;
        // Angle 0 points straight away from the goal, towards smaller z.
        const Vec3 out(std::sin(a), 0, -std::cos(a));
        // The inner point is stored before the outer one; the index arithmetic below depends on
        // that order.
        for (const float r : {kArcRadius - 0.5f * kLineWidth, kArcRadius + 0.5f * kLineWidth}) {
            ribbon->positions.push_back(Vec3(0, kTop, spotZ) + out * r);
            ribbon->normals.push_back(Vec3(0, 1, 0));
            ribbon->uvs.push_back(engine::Vec2(t, r > kArcRadius ? 1.0f : 0.0f));
        }
    }
    for (uint32_t i = 0; i < kPieces; ++i) {
        // Piece 0 uses points 0 to 3 and piece 1 points 2 to 5, so neighbours share a pair. Both
        // triangles wind the same way and must keep doing so to face the same side.
        const uint32_t inner = 2 * i, outer = inner + 1, nextInner = inner + 2, nextOuter = inner + 3;
        ribbon->indices.insert(ribbon->indices.end(), {inner, nextInner, outer, outer, nextInner, nextOuter});
    }
    engine::GameObject& arc = makeChild(markings, "Arc");
    addMesh(arc, PrimitiveMesh::None, chalk(), false).mesh = std::move(ribbon);
}

void addMarkings(engine::GameObject& pitch) {
    // The pitch stands at z = 10, so this child sits at -10 and its own origin falls on world z =
    // 0.
    engine::GameObject& markings = makeChild(pitch, "Markings", Vec3(0, 0, -pitch.transform().position().z));
    addLine(markings, -kTouchlineX, kGoalLineZ, kTouchlineX, kGoalLineZ);
    addLine(markings, -kTouchlineX, kGoalLineZ, -kTouchlineX, kGoalLineZ - 60);
    addLine(markings, kTouchlineX, kGoalLineZ, kTouchlineX, kGoalLineZ - 60);
    addAreaLines(markings, kBoxHalfWidth, kBoxDepth);
    addAreaLines(markings, kSixHalfWidth, kSixDepth);
    addArc(markings);
    addVisual(markings, "PenaltySpot", PrimitiveMesh::Cylinder, chalk(), Vec3(0, 0.01f, kGoalLineZ - kSpotDistance),
              Vec3(0.3f, 0.01f, 0.3f), Vec3(0), false);
    for (float side : {-1.0f, 1.0f})
        addVisual(markings, "CornerFlag", PrimitiveMesh::Cone, plain(Color::hex(0xffd23f)),
                  Vec3(side * kTouchlineX, 1.3f, kGoalLineZ), Vec3(0.5f, 0.4f, 0.05f), Vec3(0, 0, side * 90), false);
}

}  // namespace

engine::Ref<engine::MeshRenderer> buildPitch(engine::Scene& scene) {
    // The width is 2 · 20 + 30 = 70, which leaves 15 m of grass outside each touchline.
    const float length = 110, width = 2 * kTouchlineX + 30;
    engine::GameObject& pitch = makeObject(scene, "Pitch", nullptr, Vec3(0, 0, 10));
    pitch.tag = "DrawSurface";
    addBox(pitch, Vec3(width, 1, length), Vec3(0, -0.5f, 0));
    // Dividing by 10 suits a plane mesh ten units across, so the grass covers the same area as the
    // solid box.
    engine::GameObject& grass =
        addVisual(pitch, "Grass", PrimitiveMesh::Plane,
                  patterned(Color::hex(0x4cb54a), Color::hex(0x43a343), engine::Pattern::Stripes, kStripeWidth),
                  Vec3(0), Vec3(width / 10, 1, length / 10), Vec3(0), false);
    addMarkings(pitch);
    return grass.getComponent<engine::MeshRenderer>();
}

}  // namespace scenes
