/*
 * Builds the scene in one pass inside scene.build: surroundings first, then figures, each given a
 * look, an animation controller and a behaviour that drives it. Five figures come from one helper,
 * which returns the root so the caller can attach the behaviour; the knock-down figure gets its
 * own rig. Thrower and target are not linked here: the target must stay at the origin to be hit.
 */
#include "scenes/FiguresScene.h"

#include "engine/Render.h"
#include "scenes/Figures.h"
#include "scenes/FiguresDemo.h"
#include "scenes/RagdollTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

namespace scenes {
namespace {

engine::GameObject& addFigure(engine::Scene& scene, const std::string& name, const Vec3& at, float heading,
                              const FigureLook& look, engine::ControllerRef controller, bool limbBodies = false) {
    engine::GameObject& root = makeObject(scene, name, nullptr, at, Vec3(0, heading, 0));
    buildFigure(root, look, {.limbBodies = limbBodies});
    animateFigure(root, std::move(controller));
    return root;
}

}  // namespace

void buildFiguresScene(engine::Scene& scene) {
    scene.build([&] {
        setOpenSky(scene, 80);
        addStageCamera(scene, Vec3(0, 2.6f, -6.5f), Vec3(0, 0.9f, 2.5f));
        // "Plane": the thrown balls roll on it without knocking it over.
        addStageLawn(scene, Vec3(0), Vec3(40, 1, 40)).tag = "Plane";

        auto* circler = addFigure(scene, "Walker", Vec3(0, 0, 4), 0, looks::walker(), controllers::walker())
                            .addComponent<FigureCircleWalker>();
        // The default centre is the origin, where the knock-down figure stands. With radius 2.2
        // this circle spans z 1.8 to 6.2, short of the keeper at z 8.
        circler->centre = Vec3(0, 0, 4);
        circler->radius = 2.2f;
        addFigure(scene, "Stroller", Vec3(-3.5f, 0, 1.5f), 90, looks::opponent1Kicker(), controllers::walker())
            .addComponent<FigureStroller>();
        addFigure(scene, "Kicker", Vec3(-1.2f, 0, 0), 200, looks::playerKicker(), controllers::kicker())
            .addComponent<FigureKickLoop>();
        addFigure(scene, "Keeper", Vec3(0, 0, 8), 180, looks::goalkeeper(), controllers::keeper())
            .addComponent<FigureDiveLoop>();
        // Only this call asks for limb bodies, which the behaviour needs to switch between
        // kinematic and dynamic.
        addFigure(scene, "Limp", Vec3(1.6f, 0, 0), 160, looks::opponent0Kicker(), controllers::walker(), true)
            .addComponent<FigureLimpLoop>();

        // A knock-down figure at the origin, where the thrown balls fly.
        engine::GameObject& target = makeObject(scene, "Knockdown", nullptr, Vec3(0), Vec3(0, 180, 0));
        addKnockDownRig(target, looks::opponent1Kicker(), controllers::walker());
        target.addComponent<FigureWalkBack>();
        auto* thrower = makeObject(scene, "Thrower", nullptr).addComponent<FigureBallThrower>();
        thrower->ball = knockerBallTemplate();
        thrower->interval = 5;
        // All on the side the target faces, at nearly equal ground range: 3.5 m, and about 3.56 m
        // for the mirrored pair.
        thrower->spots = {Vec3(0, 2, -3.5f), Vec3(-2.2f, 2, -2.8f), Vec3(2.2f, 2, -2.8f)};
    });
}

}  // namespace scenes
