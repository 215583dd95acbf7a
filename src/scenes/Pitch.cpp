#include "scenes/Pitch.h"

#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"

#include <cmath>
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

const engine::Material& chalk() {
    static const engine::Material m = glowing(Color::hex(0xf4f8f4), 0.25f);
    return m;
}

// A straight line between two points on the ground.
void addLine(engine::GameObject& markings, float x0, float z0, float x1, float z1) {
    const float dx = x1 - x0, dz = z1 - z0;
    const float length = std::hypot(dx, dz);
    const float yaw = std::atan2(dx, dz) * 180.0f / std::numbers::pi_v<float>;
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

// The arc at the edge of the penalty area, in short straight pieces.
void addArc(engine::GameObject& markings) {
    const float spotZ = kGoalLineZ - kSpotDistance;
    const float edge = kBoxDepth - kSpotDistance;  // how far the box edge lies beyond the spot
    const float limit = std::acos(edge / kArcRadius);
    constexpr int pieces = 12;
    for (int i = 0; i < pieces; ++i) {
        const float a0 = -limit + 2 * limit * static_cast<float>(i) / pieces;
        const float a1 = -limit + 2 * limit * static_cast<float>(i + 1) / pieces;
        addLine(markings, kArcRadius * std::sin(a0), spotZ - kArcRadius * std::cos(a0), kArcRadius * std::sin(a1),
                spotZ - kArcRadius * std::cos(a1));
    }
}

void addMarkings(engine::GameObject& pitch) {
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
    const float length = 110, width = 2 * kTouchlineX + 30;
    engine::GameObject& pitch = makeObject(scene, "Pitch", nullptr, Vec3(0, 0, 10));
    pitch.tag = "DrawSurface";
    addBox(pitch, Vec3(width, 1, length), Vec3(0, -0.5f, 0));
    engine::GameObject& grass =
        addVisual(pitch, "Grass", PrimitiveMesh::Plane,
                  patterned(Color::hex(0x4cb54a), Color::hex(0x43a343), engine::Pattern::Stripes, kStripeWidth),
                  Vec3(0), Vec3(width / 10, 1, length / 10), Vec3(0), false);
    addMarkings(pitch);
    return grass.getComponent<engine::MeshRenderer>();
}

}  // namespace scenes
