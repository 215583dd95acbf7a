#include "scenes/Obstacles.h"

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/TargetHit.h"
#include "scenes/RagdollTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <array>

namespace scenes {
namespace {

// Each round's obstacle line, from the goal-facing kicker's side (the round's ball spot is at
// kKickerZ + 1): far enough out that the ball has risen to head height over a careless,
// straight stroke, near enough that a shot curving round it still finds the goal. Each stands
// a little further along the way from that round's spot to the goal than the last: 42 % of
// the way in round 1, 48, 56, 60 and 63 % in rounds 2 to 5.
constexpr float kRound1Z = 13;
constexpr float kRound2Z = 15;
constexpr float kRound3Z = 17.5f;
constexpr float kRound4Z = 19;
constexpr float kRound5Z = 20;
constexpr float kWalkHalfWidth = 3.5f;  // the walkers cross the lane between x = -3.5 and 3.5
// The standing spots: pairs 0/1 and 2/3 are apart enough that two figures never overlap.
constexpr std::array<float, 4> kSpotX{-1.4f, 1.4f, 0.0f, 0.5f};
constexpr std::array<float, 4> kPyramidSpotX{-2.0f, 2.0f, -0.4f, 0.6f};
// The top figure of a pyramid stands on the shoulders of the two below.
constexpr float kPyramidBaseHalfGap = 0.3f;
constexpr float kPyramidTopHeight = 1.45f;
constexpr Vec3 kFacingKicker{0, 180, 0};

FigureLook pyramidLook() {
    return {.shirt = Color::hex(0x7d4cdb), .shorts = Color::hex(0x2b2440), .socks = Color::hex(0xf0ecf8),
            .skin = Color::hex(0xc99068), .hair = Color::hex(0x1c1410)};
}

engine::GameObject& addSpots(engine::Scene& scene, const std::string& name, float z, const std::array<float, 4>& xs) {
    engine::GameObject& anchor = makeObject(scene, name, nullptr, Vec3(0, 0, z));
    for (size_t i = 0; i < xs.size(); ++i)
        makeChild(anchor, name + "_" + std::to_string(i), Vec3(xs[i], 0, 0), kFacingKicker);
    return anchor;
}

engine::Transform* addPoint(engine::Scene& scene, const std::string& name, const Vec3& at, const Vec3& euler) {
    return &makeObject(scene, name, nullptr, at, euler).transform();
}

RagdollHelper& addPyramidFigure(engine::GameObject& group, const std::string& name, const Vec3& at) {
    engine::GameObject& figure = makeChild(group, name, at, kFacingKicker);
    RagdollHelper& helper = addKnockDownRig(figure, pyramidLook(), controllers::walker(),
                                            {.limbTag = "PyramindPerson", .linkLimbs = true});
    figure.addComponent<PyramidPerson>()->_ragdoll = ragdollTemplate("PyramidRagdoll", pyramidLook());
    return helper;
}

}  // namespace

engine::Template obstacleTemplate(std::string name, std::string kind) {
    return {std::move(name), [kind](engine::GameObject& root) {
                addKnockDownRig(root, looks::walker(), controllers::walker(), {.limbTag = "Target"});
                // The root's own body joins physics once the figure has blinked in; it carries
                // no collider and no gravity, so it only ever moves with the figure.
                auto* body = root.addComponent<engine::Rigidbody>();
                body->setUseGravity(false);
                body->setKinematic(true);
                auto* move = root.addComponent<MoveObstacle>();
                move->PlayerName = kind;
                move->_ragdoll = walkerRagdollTemplate();
                // Every limb is the obstacle's hit collider.
                for (engine::Rigidbody* limb : root.getComponentsInChildren<engine::Rigidbody>(true))
                    if (limb->gameObject().compareTag("Target")) limb->gameObject().addComponent<TargetHit>()->_mov = move;
            }};
}

engine::GameObject& buildPyramid(engine::Scene& scene, const std::string& name) {
    engine::GameObject& group = makeObject(scene, name, nullptr);
    RagdollHelper& left = addPyramidFigure(group, "Base0", Vec3(-kPyramidBaseHalfGap, 0, 0));
    RagdollHelper& right = addPyramidFigure(group, "Base1", Vec3(kPyramidBaseHalfGap, 0, 0));
    RagdollHelper& top = addPyramidFigure(group, "Top", Vec3(0, kPyramidTopHeight, 0));
    auto person = [](RagdollHelper& h) { return h.gameObject().getComponent<PyramidPerson>(); };
    PyramidPerson* topPerson = person(top);
    topPerson->_ragHelper = &top;
    topPerson->SupportedActores = {&left.gameObject(), &right.gameObject()};
    for (RagdollHelper* base : {&left, &right}) {
        PyramidPerson* p = person(*base);
        p->_ragHelper = base;
        p->SupportedActores = {&top.gameObject()};
    }
    group.setActive(false);
    return group;
}

void buildObstacles(engine::Scene& scene, MatchObstacles& obstacles) {
    obstacles.templates = {engine::Template{},
                           obstacleTemplate("Obstacle1", "F5"),
                           obstacleTemplate("Obstacle2", "F0"),
                           obstacleTemplate("Obstacle3", "F1"),
                           obstacleTemplate("Obstacle4", "F4"),
                           obstacleTemplate("Obstacle5", "F4")};

    // The walkers' paths. Round 1 glides left to right; in round 4 the first walker
    // side-steps to its left and the second ("6") to its right, both facing the kicker.
    obstacles.firstStart = addPoint(scene, "Starting_Point_First", Vec3(-kWalkHalfWidth, 0, kRound1Z), Vec3(0, 90, 0));
    obstacles.firstEnd = addPoint(scene, "Ending_Point_First", Vec3(kWalkHalfWidth, 0, kRound1Z), Vec3(0, 90, 0));
    obstacles.firstStart1 = addPoint(scene, "Starting_Point_First1", Vec3(kWalkHalfWidth, 0, kRound1Z + 1.5f), Vec3(0, -90, 0));
    obstacles.firstEnd1 = addPoint(scene, "Ending_Point_First1", Vec3(-kWalkHalfWidth, 0, kRound1Z + 1.5f), Vec3(0, -90, 0));
    obstacles.secondStart = addPoint(scene, "Starting_Point_Seconds", Vec3(-kWalkHalfWidth, 0, kRound4Z), kFacingKicker);
    obstacles.secondEnd = addPoint(scene, "Ending_Point_Seconds", Vec3(kWalkHalfWidth, 0, kRound4Z), kFacingKicker);
    obstacles.secondStart1 = addPoint(scene, "Starting_Point_Seconds1", Vec3(kWalkHalfWidth, 0, kRound4Z + 1.5f), kFacingKicker);
    obstacles.secondEnd1 = addPoint(scene, "Ending_Point_Seconds1", Vec3(-kWalkHalfWidth, 0, kRound4Z + 1.5f), kFacingKicker);

    obstacles.anchors = {nullptr,
                         addPoint(scene, "Obstacle_Position1", obstacles.firstStart->position(), Vec3(0, 90, 0)),
                         &addSpots(scene, "Obstacle_Position2", kRound2Z, kSpotX).transform(),
                         &addSpots(scene, "Obstacle_Position3", kRound3Z, kSpotX).transform(),
                         addPoint(scene, "Obstacle_Position4", obstacles.secondStart->position(), kFacingKicker),
                         &addSpots(scene, "Obstacle_Position5", kRound5Z, kPyramidSpotX).transform()};
    obstacles.pyramids = {&buildPyramid(scene, "Pyramid0"), &buildPyramid(scene, "Pyramid1")};
}

}  // namespace scenes
