#include "scenes/Targets.h"

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "scenes/Figures.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"
#include "scenes/TipOver.h"
#include "scenes/controllers/Controllers.h"
#include "targets/Target.h"
#include "targets/TargetPointSetter.h"

#include <array>
#include <string>

namespace scenes {
namespace {

using namespace layout;

constexpr Vec3 kFacingKicker{0, 180, 0};
// The figure's box: the whole figure, hanging or standing (its centre's height is the
// setter's to choose).
constexpr Vec3 kBoxSize{0.8f, 1.9f, 0.6f};
// A hanging figure's root: its hands at the underside of the crossbar.
constexpr float kHangRootY = kGoalHeight - 1.0f;
constexpr std::array<float, 5> kHangX{-3.0f, -1.6f, 0.0f, 1.6f, 3.0f};
constexpr float kStandX = kGoalHalfWidth - 0.75f;
// The ragdoll of a figure cloned this high stands for a hanging one: its figure hangs below.
constexpr float kHangingCloneAbove = 0.5f;
constexpr float kRagdollMass = 15;
constexpr float kRagdollDrag = 0.5f;
constexpr float kTipBack = 12;
constexpr float kStillAfter = 1.5f;
constexpr float kGoneAfter = 4;

FigureLook targetLook() {
    return {.shirt = Color::hex(0xff3d9a), .shorts = Color::hex(0xfafafa), .socks = Color::hex(0xff3d9a),
            .skin = Color::hex(0xe0a882), .hair = Color::hex(0xffd23a)};
}

}  // namespace

engine::Template targetFigureTemplate(std::string name) {
    return {std::move(name), [](engine::GameObject& root) {
                root.layer = engine::Layers::IgnoreRaycast;  // out of the stroke's rays; the bones take it
                buildFigure(root, targetLook());
                animateFigure(root, controllers::target());
                addBox(root, kBoxSize, Vec3(0, TargetPointSetter::kStandingColliderY, 0), true);
                root.addComponent<Target>()->Ragdoll = targetRagdollTemplate();
            }};
}

engine::Template targetRagdollTemplate() {
    return {"TargetRagdoll", [](engine::GameObject& root) {
                root.layer = kFallenLayer;
                const bool hanging = root.transform().position().y > kHangingCloneAbove;
                const float drop = hanging ? controllers::kTargetHangDrop : 0.0f;
                engine::GameObject& figure = makeChild(root, "Figure", Vec3(0, drop, 0));
                figure.layer = kFallenLayer;
                buildFigure(figure, targetLook());
                animateFigure(figure, controllers::targetFallen());
                // It tips over backwards, leaves the physics once down and is cleared away.
                addTipOver(root, {.mass = kRagdollMass,
                                  .drag = kRagdollDrag,
                                  .radius = 0.28f,
                                  .centreY = drop + 0.93f,
                                  .turn = kTipBack,
                                  .landSeconds = kStillAfter,
                                  .clearSeconds = kStillAfter,
                                  .goneSeconds = kGoneAfter});
            }};
}

TargetPointSetter& buildTargets(engine::Scene& scene) {
    auto* setter = makeObject(scene, "TargetPointSetter", nullptr).addComponent<TargetPointSetter>();
    engine::GameObject& points = makeObject(scene, "TargetPoints", nullptr, Vec3(0, 0, kGoalLineZ));
    int index = 0;
    const auto addPoint = [&](const Vec3& at) {
        setter->_points.emplace_back(&makeChild(points, "TargetPoint" + std::to_string(index++), at, kFacingKicker).transform());
    };
    for (const float x : kHangX) addPoint(Vec3(x, kHangRootY, 0));
    for (const float side : {-1.0f, 1.0f}) addPoint(Vec3(side * kStandX, 0, 0));

    std::array<engine::GameObject*, 2> figures{};
    for (int n = 0; n < 2; ++n) {
        figures[n] = scene.instantiate(targetFigureTemplate("Target" + std::to_string(n)), Vec3(0, 0, kGoalLineZ),
                                       engine::Quat(1, 0, 0, 0));
        figures[n]->setActive(false);  // placed on the frame after the first
    }
    setter->_target = figures[0];
    setter->_target1 = figures[1];
    return *setter;
}

}  // namespace scenes
