#include "scenes/Goal.h"

#include "engine/CrossingTrace.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "goal/GoalPost.h"
#include "goal/MissedCollider.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {
namespace {

using engine::PrimitiveMesh;
using namespace layout;

constexpr float kFlightBallRadius = 0.45f;  // the ball's collider radius while it flies

const engine::Material& postWhite() {
    static const engine::Material m = glowing(Color::hex(0xfafafa), 0.15f);
    return m;
}

const engine::Material& netLook() {
    static const engine::Material m = patterned(Color(1, 1, 1, 0.85f), Color(1, 1, 1, 0), engine::Pattern::Net, 0.2f);
    return m;
}

// A round bar from `from` to `to`, colliding as a capsule.
void addBar(engine::GameObject& goal, const std::string& name, const Vec3& from, const Vec3& to) {
    const Vec3 mid = (from + to) * 0.5f;
    const Vec3 span = to - from;
    const float length = glm::length(span);
    const bool upright = std::abs(span.y) > std::abs(span.x);
    engine::GameObject& bar = makeChild(goal, name, mid);
    bar.addComponent<engine::CapsuleCollider>()->set(kPostRadius, length + 2 * kPostRadius, upright ? 1 : 0);
    // A ball off the woodwork may stop in front of the goal, short of the wall behind it: the
    // bar itself counts the miss (a solid collider already, so it stops nothing new).
    bar.addComponent<MissedCollider>();
    const Vec3 turn = upright ? Vec3(0) : Vec3(0, 0, 90);
    addVisual(bar, "Look", PrimitiveMesh::Cylinder, postWhite(), Vec3(0),
              Vec3(2 * kPostRadius, length * 0.5f + kPostRadius, 2 * kPostRadius), turn, false);
}

void addFrame(engine::GameObject& goal) {
    const float x = kGoalHalfWidth + kPostRadius;
    const float top = kGoalHeight + kPostRadius;
    addBar(goal, "LeftPost", Vec3(-x, 0, 0), Vec3(-x, top, 0));
    addBar(goal, "RightPost", Vec3(x, 0, 0), Vec3(x, top, 0));
    addBar(goal, "Crossbar", Vec3(-x, top, 0), Vec3(x, top, 0));
    // The stanchions that hold the net at the back.
    const engine::Material grey = plain(Color::hex(0xd8dde3));
    for (float side : {-1.0f, 1.0f}) {
        addVisual(goal, "BackStanchion", PrimitiveMesh::Cylinder, grey, Vec3(side * x, top * 0.5f, kGoalDepth),
                  Vec3(0.08f, top * 0.5f, 0.08f), Vec3(0), false);
        addVisual(goal, "RoofStanchion", PrimitiveMesh::Cylinder, grey, Vec3(side * x, top, kGoalDepth * 0.5f),
                  Vec3(0.08f, kGoalDepth * 0.5f, 0.08f), Vec3(90, 0, 0), false);
    }
}

// A solid net panel: a thin box collider with a see-through look.
void addNetPanel(engine::GameObject& goal, const std::string& name, const Vec3& centre, const Vec3& size) {
    engine::GameObject& panel = makeChild(goal, name, centre);
    addBox(panel, size);
    addVisual(panel, "Look", PrimitiveMesh::Cube, netLook(), Vec3(0), size, Vec3(0), false);
}

void addNet(engine::GameObject& goal) {
    const float x = kGoalHalfWidth + kPostRadius;
    const float h = kGoalHeight + kPostRadius;
    addNetPanel(goal, "BackNet", Vec3(0, h * 0.5f, kGoalDepth), Vec3(2 * x, h, 0.06f));
    addNetPanel(goal, "LeftNet", Vec3(-x, h * 0.5f, kGoalDepth * 0.5f), Vec3(0.06f, h, kGoalDepth));
    addNetPanel(goal, "RightNet", Vec3(x, h * 0.5f, kGoalDepth * 0.5f), Vec3(0.06f, h, kGoalDepth));
    addNetPanel(goal, "RoofNet", Vec3(0, h + kPostRadius, kGoalDepth * 0.5f), Vec3(2 * x, 0.06f, kGoalDepth));
}

engine::ParticleSystem& addBurst(engine::GameObject& object, const Color& a, const Color& b, int count, float speed) {
    auto* p = object.addComponent<engine::ParticleSystem>();
    p->burst = count;
    p->lifetime = 1.2f;
    p->speed = speed;
    p->spread = 0.35f;
    p->size = 0.16f;
    p->gravity = 5;
    p->color = a;
    p->color2 = b;
    return *p;
}

engine::Ref<GoalPost> addGoalTrigger(engine::GameObject& goal) {
    // In the mouth from half a metre behind the line, so a ball over the bar or wide of a post
    // (with its flight radius) never touches it, and deep enough that no fast ball skips it.
    const float halfWidth = kGoalHalfWidth - kFlightBallRadius - 0.1f;
    const float height = kGoalHeight - kFlightBallRadius - 0.05f;
    const float front = 0.5f, depth = 1.3f;
    engine::GameObject& trigger = makeChild(goal, "GoalTrigger");
    trigger.layer = engine::Layers::IgnoreRaycast;
    addBox(trigger, Vec3(2 * halfWidth, height, depth), Vec3(0, height * 0.5f, front + depth * 0.5f), true);
    auto* post = trigger.addComponent<GoalPost>();

    engine::GameObject& splash = makeChild(trigger, "GoalSplash", Vec3(0, 1.2f, 1.2f), Vec3(-90, 0, 0));
    splash.layer = engine::Layers::IgnoreRaycast;
    addBurst(splash, Color::hex(0xffffff), Color::hex(0x7fd8ff), 70, 6).spread = 0.8f;
    post->GoalPostEffect = &splash;
    return post;
}

// Balls that miss end here: one tall solid wall across the whole end, its front face where the
// advertising boards stand, close enough behind the goal that a ball pushed on from the end
// of its flight always reaches it.
void addMissCollider(engine::GameObject& goal) {
    engine::GameObject& miss = makeChild(goal, "MissedCollider");
    miss.layer = engine::Layers::IgnoreRaycast;
    const float height = 14, thickness = 1;
    addBox(miss, Vec3(70, height, thickness), Vec3(0, height * 0.5f, kMissWallZ - kGoalLineZ + thickness * 0.5f));
    miss.addComponent<MissedCollider>();
}

// Hit by the stroke's rays only: a trigger (the ball flies through it untouched) on a layer
// the ball's sweep ignores, wide and tall enough that a stroke anywhere around the goal lands.
void addDrawSurface(engine::GameObject& goal) {
    engine::GameObject& surface = makeChild(goal, "GoalDrawSurface");
    surface.layer = kDrawOnlyLayer;
    addBox(surface, Vec3(40, 10, 0.1f), Vec3(0, 5, 0), true);
}

std::vector<engine::Ref<engine::GameObject>> addConfetti(engine::GameObject& goal) {
    std::vector<engine::Ref<engine::GameObject>> effects;
    const Color colours[3][2] = {{Color::hex(0xff4f7b), Color::hex(0xffd23f)},
                                 {Color::hex(0x3fd0ff), Color::hex(0x7cff6b)},
                                 {Color::hex(0xffffff), Color::hex(0xffa53f)}};
    const Vec3 spots[3] = {Vec3(-kGoalHalfWidth - 0.6f, 0.2f, -0.4f), Vec3(kGoalHalfWidth + 0.6f, 0.2f, -0.4f),
                           Vec3(0, kGoalHeight + 0.6f, 0.4f)};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& fx = makeChild(goal, "GoalConfetti" + std::to_string(i), spots[i]);
        fx.layer = engine::Layers::IgnoreRaycast;
        addBurst(fx, colours[i][0], colours[i][1], i == 2 ? 90 : 60, i == 2 ? 5 : 9);
        fx.setActive(false);
        effects.emplace_back(&fx);
    }
    return effects;
}

}  // namespace

GoalParts buildGoal(engine::Scene& scene) {
    engine::GameObject& goal = makeObject(scene, "Goal", nullptr, Vec3(0, 0, kGoalLineZ));
    addFrame(goal);
    addNet(goal);
    GoalParts parts;
    parts.goalPost = addGoalTrigger(goal);
    addMissCollider(goal);
    addDrawSurface(goal);
    goal.addComponent<engine::CrossingTrace>();  // its forward axis, +z, points into the net
    parts.particles = addConfetti(goal);
    return parts;
}

}  // namespace scenes
