/*
 * Builds the camera, fog, pitch, goal and environments behind the menu screens, and switches
 * between those environments. The pitch renderer is made first because the environment builder
 * takes it.
 */
#include "scenes/Backdrop.h"

#include "engine/Render.h"
#include "scenes/GameLayout.h"
#include "scenes/Goal.h"
#include "scenes/LevelEnvironments.h"
#include "scenes/Pitch.h"
#include "scenes/SceneKit.h"

#include <algorithm>

namespace scenes {

engine::Transform& buildStadiumBackdrop(engine::Scene& scene) {
    engine::RenderSettings& rs = scene.renderSettings();
    rs.fog = true;
    rs.fogStartDistance = 20;
    // Fog end and camera depth both use entry 0 of their layout tables, so the view stays
    // consistent.
    rs.fogEndDistance = layout::kFogEnd[0];
    engine::GameObject& cam = makeObject(scene, "Main Camera", nullptr,
                                         Vec3(0, layout::kCameraHeight, layout::kCameraZ[0]),
                                         Vec3(layout::kCameraPitch, 0, 0));
    cam.tag = "MainCamera";
    auto* camera = cam.addComponent<engine::Camera>();
    camera->fieldOfView = layout::kCameraFieldOfView;
    camera->farClip = 400;
    const engine::Ref<engine::MeshRenderer> pitch = buildPitch(scene);
    buildGoal(scene);
    return buildLevelEnvironments(scene, pitch);
}

void showEnvironment(engine::Transform& levels, int index) {
    const int count = levels.childCount();
    // Without children the upper clamp bound would be -1, below the lower one. With ten, index 12
    // shows child 9.
    if (count == 0) return;
    const int shown = std::clamp(index, 0, count - 1);
    for (int i = 0; i < count; ++i) levels.child(i)->gameObject().setActive(i == shown);
}

}  // namespace scenes
